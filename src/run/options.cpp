#include "run/options.h"

#include "run/quit.h"
#include "text/ascii.h"

RunOptions runOptions;

void setOptions(const char* argument) {
  for (const char* p = argument + 1; *p; ++p) {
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
