#include "text/notice.h"

#include "platform/screen.h"

// Put together by hand: every piece shows two of them.
void printColour(int colour) {
  char escape[8] = {'\x1b', '['};
  size_t n = 2;
  if (colour >= 10) escape[n++] = char('0' + colour / 10 % 10);
  escape[n++] = char('0' + colour % 10);
  escape[n++] = 'm';
  screenWrite(escape, n);
}

void printNotice(bool hideStatus, int colour, const char* text, bool lineEnd) {
  if (!hideStatus) printColour(colour);
  screenPrint(text);
  if (lineEnd) screenWrite("\n", 1);
  if (!hideStatus) printColour(0);
}
