#include "shell/desktop/relaunch.h"

#include <fcntl.h>
#include <signal.h>
#include <glib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace velto::shell {

namespace {

constexpr const char* kSelf = "/proc/self/exe";

// The program's own argument list, as it was started.
std::vector<std::string> own_arguments() {
  g_autofree char* text = nullptr;
  gsize size = 0;
  std::vector<std::string> args;
  if (!g_file_get_contents("/proc/self/cmdline", &text, &size, nullptr)) return args;
  for (gsize start = 0; start < size;) {
    const std::string arg(text + start);
    start += arg.size() + 1;
    args.push_back(arg);
  }
  return args;
}

// The program file by its own name, so the new process is listed under it
// (a process started from "/proc/self/exe" is named "exe").
std::string program_path() {
  g_autofree char* path = g_file_read_link(kSelf, nullptr);
  if (path == nullptr || !g_file_test(path, G_FILE_TEST_IS_EXECUTABLE)) return kSelf;
  return path;
}

}  // namespace

std::expected<void, std::string> relaunch_after_exit() {
  const std::string program = program_path();
  std::vector<std::string> args = own_arguments();
  if (args.empty()) args.emplace_back(kSelf);
  // Everything the child needs is made before the fork: between fork and
  // exec it may only make async-signal-safe calls.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const long max_fd = sysconf(_SC_OPEN_MAX);

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    return std::unexpected(std::string("cannot create a pipe: ") + std::strerror(errno));
  }
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return std::unexpected(std::string("cannot start a new process: ") + std::strerror(error));
  }
  if (pid == 0) {
    // The parent's signal handlers write to its own descriptors; here the
    // defaults apply again, so an interrupt meant for both ends this too.
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) signal(signal_number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The read end goes to descriptor 3 and every other inherited one is
    // closed: a copy of the session-bus socket held here would keep this
    // app's bus name alive after it exits.
    if (pipe_fds[0] != 3 && dup2(pipe_fds[0], 3) < 0) _exit(127);
    if (syscall(SYS_close_range, 4U, ~0U, 0U) != 0) {
      for (long fd = 4; fd < max_fd; ++fd) close(static_cast<int>(fd));
    }
    // The write end lives only in the old process: the read ends (0 bytes)
    // when it has exited, however it ended.
    char byte;
    while (read(3, &byte, 1) < 0 && errno == EINTR) {
    }
    close(3);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(pipe_fds[0]);
  // The write end stays open, deliberately, until this process ends.
  return {};
}

}  // namespace velto::shell
