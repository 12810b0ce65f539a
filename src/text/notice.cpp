#include "text/notice.h"

#include "platform/screen.h"
#include "run/options.h"

void printNotice(int colour, const char* text, bool lineEnd) {
  if (!runOptions.hideStatus) screenPrintf("%c[%dm", 0x1b, colour);
  screenPrint(text);
  if (lineEnd) screenPrint("\n");
  if (!runOptions.hideStatus) screenPrintf("%c[%dm", 0x1b, 0);
}
