#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/names.h"
#include "platform/screen.h"
#include "platform/text_file.h"

extern char** environ;

void surviveLostScreen() { signal(SIGPIPE, SIG_IGN); }

void endProcess(int code) {
  screenFlush();
#ifdef SNIPWELL_FUZZ
  throw ProcessEnd{code};
#else
  std::_Exit(code);
#endif
}

#if defined(__SANITIZE_ADDRESS__)
#define SNIPWELL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SNIPWELL_ASAN 1
#endif
#endif
#ifdef SNIPWELL_ASAN
// A sanitizer report must fail every test, also one that expects exit code
// 1, and the tests run the program with a clean environment: so the code is
// set here rather than through ASAN_OPTIONS.
extern "C" const char* __asan_default_options() { return "exitcode=99:abort_on_error=0"; }
extern "C" const char* __ubsan_default_options() {
  return "exitcode=99:halt_on_error=1:print_stacktrace=1";
}
#endif

int runProgram(const char* const argv[]) {
  screenFlush();
  flushAllFiles();
  // The archiver gets the default SIGPIPE back, as from a shell.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t pipe;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigdefault(&attr, &pipe);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, const_cast<char* const*>(argv), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // It may have made or changed files in directories we listed.
  forgetListings();
  forgetFileHeads();
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
