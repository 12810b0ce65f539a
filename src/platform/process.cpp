// The process: surviving a lost screen, and running another program and
// waiting for it.
#include "platform/process.h"

#include <sys/wait.h>

#include "platform/os_calls.h"
#include "platform/screen.h"

void surviveLostScreen() { os::ignoreBrokenPipe(); }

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

int runProgram(const char* const argv[], bool& ran) {
  ran = false;
  screenFlush();
  int pid = os::spawn(argv);
  if (pid < 0) return -1;
  int status = os::waitFor(pid);
  if (status < 0) return -1;
  ran = true;
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
