#include "run/quit.h"

#include <cerrno>
#include <cstring>

#include "platform/process.h"
#include "platform/screen.h"
#include "store/store.h"

namespace {
const char* const kMessages[] = {
    "Fin.",
    "Too many Options !",
    "Cannot open logfile !",
    "FileEND !!",
    "There are no logfile !",
    "Options switch failed !",
    "Logfile read error !",
    "Format file open error !",
};

const char* const kUsage[] = {
    "prompt>Snipwell [<-derht>] <Logfile>",
    "  -d             Delete Log after Logcutting",
    "  -e             Log without ESCsequence MODE",
    "  -r             Display Cutting Log",
    "  -h             Hide Status for cutting",
    "  -t             Logcut TalkRoom",
    "  Logfile        Script Logfile",
};
// See closeOnQuit.
Store* runStore = nullptr;
}  // namespace

void closeOnQuit(Store* store) { runStore = store; }

void printBanner() {
  screenPrint("Fennick for Ostrel and Tarsk(Ostrel shell) Version 2.54p1\n\n");
}

int closeEveryFile() {
  FileLoss lost;
  if (!runStore || runStore->closeAll(&lost)) return 0;
  errorLine("cannot write %s: %s", lost.path.c_str(), std::strerror(lost.error ? lost.error : EIO));
  return lost.failureCode;
}

void quit(int code) {
  // Bytes held back go out first: a run that was to end well must not say
  // "Fin." when they are lost.
  int lostCode = closeEveryFile();
  if (code == kExitFin && lostCode != 0) code = lostCode;
  if (code >= 0 && code <= 7) screenPrintf("%s\n", kMessages[code]);
  endProcess(code);
}

void printUsage() {
  for (const char* line : kUsage) screenPrintf("%s\n", line);
}

void usage() {
  printUsage();
  endProcess(0);
}
