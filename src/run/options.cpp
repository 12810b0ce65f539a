/*
 * Turns command-line arguments into two global records: a whole word switches on a run mode,
 * single letters set flags to 1. Nothing here clears a setting, so they add up over calls.
 */
#include "run/options.h"

#include <cstring>

#include "run/quit.h"
#include "text/ascii.h"

RunOptions runOptions;
RunModes runModes;

bool setLongOption(const char* argument) {
  struct Long {
    const char* name;
    bool RunModes::*mode;
  };
  static const Long kLong[] = {
      {"--again", &RunModes::again}, {"--dry-run", &RunModes::dryRun}, {"--summary", &RunModes::summary}};
  for (const Long& option : kLong) {
    if (std::strcmp(argument, option.name) != 0) continue;
    runModes.*option.mode = true;
    return true;
  }
  return false;
}

void setOptions(const char* argument) {
  for (const char* p = argument + 1; *p; ++p) {
    // Folding makes "-dR" and "-Dr" alike: both set deleteLog and displayLog.
    switch (upperAscii(*p)) {
      case 'D': runOptions.deleteLog = 1; break;
      case 'E': runOptions.noEscape = 1; break;
      case 'R': runOptions.displayLog = 1; break;
      case 'H': runOptions.hideStatus = 1; break;
      case 'T': runOptions.talkRoom = 1; break;
      default: quit(kExitOptionsFailed);
    }
  }
}

