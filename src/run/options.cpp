// The option letters and long options of the command line; the letters
// are read without case, as on the old system.
#include "run/options.h"

#include <cstring>

#include "text/ascii.h"

namespace {
struct Long {
  char name[12];
  bool RunModes::*mode;
};
constexpr Long kLong[] = {
    {"--again", &RunModes::again}, {"--dry-run", &RunModes::dryRun}, {"--summary", &RunModes::summary}};
}  // namespace

bool setLongOption(RunModes& modes, const char* argument) {
  for (const Long& option : kLong) {
    if (std::strcmp(argument, option.name) != 0) continue;
    modes.*option.mode = true;
    return true;
  }
  return false;
}

bool setOptions(RunOptions& options, const char* argument) {
  for (const char* p = argument + 1; *p; ++p) {
    switch (upperAscii(*p)) {
      case 'D': options.deleteLog = 1; break;
      case 'E': options.noEscape = 1; break;
      case 'R': options.displayLog = 1; break;
      case 'H': options.hideStatus = 1; break;
      case 'T': options.talkRoom = 1; break;
      default: return false;
    }
  }
  return true;
}
