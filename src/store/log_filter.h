// What a log's bytes go through on their way from the disk into the pass's
// reader: the content hash sees each byte as the disk gave it, a UTF-8 log
// is converted to Shift-JIS, and a mixed log is converted line by line, each
// UTF-8 line and no other; so the lines the pass reads are Shift-JIS in
// every case. A LogReader with a filter reads through it.
#pragma once
#include <sys/types.h>

#include <cstddef>

#include "text/content_hash.h"
#include "text/utf8_log.h"

struct LogFilter {
  ContentHash hash;
  bool fromUtf8 = false;  ///< a UTF-8 log: every byte is converted
  bool byLine = false;    ///< a mixed log: each line in its own encoding
  Utf8ToShiftJis utf8;
  long utf8Lines = 0;     ///< byLine: the lines converted so far
  char raw[64 * 1024];    ///< the log as read, before conversion
  size_t rawStart = 0;    ///< byLine: the first byte of raw not yet passed on
  size_t rawFill = 0;     ///< byLine: the bytes held in raw
  bool rawEnded = false;  ///< byLine: the data ended, or a read failed
  int readError = 0;      ///< byLine: errno of a read that failed
  size_t lineLeft = 0;    ///< byLine: bytes of the current line not yet passed on
  bool lineUtf8 = false;  ///< byLine: the current line is UTF-8
  bool lineGoesOn = false;  ///< byLine: the current piece is a line's start that filled raw
};

/// Makes the filter ready for a log whose text is `text`. False when the
/// log holds UTF-8 and the system cannot convert it (the filter then only
/// hashes).
bool startLogFilter(LogFilter& filter, LogText text);

/// Ends the use of the filter for a log.
void stopLogFilter(LogFilter& filter);

/// As read(2) of at most `room` bytes (at least shiftJisRoom(1)) into
/// `dest`, through the filter; 0 at the end of the data.
ssize_t readThroughFilter(LogFilter& filter, int fd, char* dest, size_t room);
