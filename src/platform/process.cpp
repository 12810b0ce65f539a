#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/names.h"
#include "platform/screen.h"

extern char** environ;

void endProcess(int code) {
  screenFlush();
  std::_Exit(code);
}

int runProgram(const char* const argv[]) {
  screenFlush();
  pid_t pid;
  int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ);
  if (rc != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // It may have made or changed files in directories we listed.
  forgetListings();
  if (!WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
