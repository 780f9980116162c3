#pragma once

namespace velto {

// The program: parses the embedded documents, builds the application and
// runs its event loop.  Returns the process's exit status.
int run_app();

}  // namespace velto
