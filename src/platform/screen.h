// The screen: standard output, bytes as they are, "\n" staying LF. Output is
// buffered and flushed before another program runs and at the end; a
// terminal gets each line at once, and a UTF-8 terminal gets the Shift-JIS
// text converted (utf8_screen.h).
// Messages for the user that are not part of the screen output go to
// standard error through errorLine.
#pragma once
#include <cstddef>

void screenWrite(const char* text, size_t len);
void screenPrint(const char* text);
void screenPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void screenFlush();

/// Makes the screen UTF-8 wherever it goes, a pipe or a file too, before
/// its first byte; false when the system cannot convert.
bool screenInUtf8();

/// "snipwell: " and the message on standard error, after the screen is flushed.
void errorLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
