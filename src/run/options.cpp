#include "run/options.h"

#include "run/quit.h"

RunOptions runOptions;

void setOptions(const char* argument) {
  for (const char* p = argument + 1; *p; ++p) {
    char letter = (*p >= 'a' && *p <= 'z') ? char(*p - 'a' + 'A') : *p;
    switch (letter) {
      case 'D': runOptions.deleteLog = 1; break;
      case 'E': runOptions.noEscape = 1; break;
      case 'R': runOptions.displayLog = 1; break;
      case 'H': runOptions.hideStatus = 1; break;
      case 'T': runOptions.talkRoom = 1; break;
      default: quit(kExitOptionsFailed);
    }
  }
}
