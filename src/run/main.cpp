// The entry point: one run, and the process ends with its code once the
// screen is out and the run lock is let go.
#include <memory>

#include "platform/os_calls.h"
#include "platform/process.h"
#include "platform/run_lock.h"
#include "platform/screen.h"
#include "run/run.h"

int main(int argc, char** argv) {
  surviveLostScreen();
  auto run = std::make_unique<Run>();
  int code = runCommandLine(*run, argc, argv);
  screenFlush();
  releaseStartDirectory();
  // Every file was closed by the run; nothing is left to destroy.
  os::exitProcess(code);
}
