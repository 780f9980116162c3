#pragma once

namespace velto {

// The program: parses the embedded documents, builds the application and
// runs its event loop.  Returns the process's exit status.
// `--help` and `--version` are answered and nothing else starts.
int run_app(int argc, char** argv);

}  // namespace velto
