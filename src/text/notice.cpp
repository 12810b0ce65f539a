#include "text/notice.h"

#include "platform/screen.h"

void printNotice(bool hideStatus, int colour, const char* text, bool lineEnd) {
  if (!hideStatus) screenPrintf("%c[%dm", 0x1b, colour);
  screenPrint(text);
  if (lineEnd) screenPrint("\n");
  if (!hideStatus) screenPrintf("%c[%dm", 0x1b, 0);
}
