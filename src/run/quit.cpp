// The ends of a run: the one place that tells a failure, closes the files
// and picks the exit code.
#include "run/quit.h"

#include <cerrno>
#include <cstring>

#include "platform/screen.h"
#include "store/store.h"

namespace {
constexpr char kMessages[][32] = {
    "Fin.",
    "Too many Options !",
    "Cannot open logfile !",
    "FileEND !!",
    "There are no logfile !",
    "Options switch failed !",
    "Logfile read error !",
    "Format file open error !",
};

constexpr char kUsage[][64] = {
    "prompt>Snipwell [<-derht>] <Logfile>",
    "  -d             Delete Log after Logcutting",
    "  -e             Log without ESCsequence MODE",
    "  -r             Display Cutting Log",
    "  -h             Hide Status for cutting",
    "  -t             Logcut TalkRoom",
    "  Logfile        Script Logfile",
};

// Each line of the error on a line of its own, "snipwell: " in front.
void tellError(const std::string& error) {
  for (size_t at = 0; at < error.size();) {
    size_t end = error.find('\n', at);
    if (end == std::string::npos) end = error.size();
    errorLine("%.*s", int(end - at), error.data() + at);
    at = end + 1;
  }
}
}  // namespace

void printBanner() {
  screenPrint("Fennick for Ostrel and Tarsk(Ostrel shell) Version 2.54p1\n\n");
}

int closeEveryFile(Store& store) {
  FileLoss lost;
  if (store.closeAll(&lost)) return 0;
  errorLine("%s", lossMessage(lost).c_str());
  return lost.failureCode;
}

int quit(Store& store, const Failure& failure) {
  tellError(failure.error);
  if (!failure.screen.empty()) screenPrint(failure.screen.c_str());
  // Bytes held back go out first: a run that was to end well must not say
  // "Fin." when they are lost.
  int code = failure.code;
  int lostCode = closeEveryFile(store);
  if (code == kExitFin && lostCode != 0) code = lostCode;
  if (failure.codeMessage && code >= 0 && code <= 7) screenPrintf("%s\n", kMessages[code]);
  return code;
}

int quit(Store& store, int code) {
  Failure end;
  end.code = code;
  return quit(store, end);
}

void printUsage() {
  for (const char* line : kUsage) screenPrintf("%s\n", line);
}
