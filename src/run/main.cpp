// The entry point: one run, and the process ends with its code.
#include <memory>

#include "platform/process.h"
#include "run/run.h"

int main(int argc, char** argv) {
  surviveLostScreen();
  auto run = std::make_unique<Run>();
  endProcess(runCommandLine(*run, argc, argv));
}
