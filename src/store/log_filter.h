// What a log's bytes go through on their way from the disk into the pass's
// reader: the content hash sees each byte as the disk gave it, and a UTF-8
// log is converted to Shift-JIS, so that the lines the pass reads are
// Shift-JIS in every case; in a Shift-JIS log, UTF-8 text further on is
// noticed, for the user to be told. A LogReader with a filter reads
// through it.
#pragma once
#include <sys/types.h>

#include <cstddef>

#include "text/content_hash.h"
#include "text/utf8_log.h"

struct LogFilter {
  ContentHash hash;
  bool fromUtf8 = false;
  bool watchForUtf8 = false;  ///< a Shift-JIS log: look for UTF-8 text in it
  bool utf8Found = false;     ///< UTF-8 text was seen further on
  Utf8ToShiftJis utf8;
  char raw[64 * 1024];  ///< UTF-8 as read, before conversion
};

/// Makes the filter ready for a log whose start is `text`. False when the
/// log is UTF-8 and the system cannot convert it (the filter then only
/// hashes).
bool startLogFilter(LogFilter& filter, LogText text);

/// As read(2) of at most `room` bytes (at least shiftJisRoom(1)) into
/// `dest`, through the filter; 0 at the end of the data.
ssize_t readThroughFilter(LogFilter& filter, int fd, char* dest, size_t room);
