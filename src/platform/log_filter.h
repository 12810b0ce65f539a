// What a log's bytes go through on their way from the disk into the pass's
// reader: the content hash sees each byte as the disk gave it, and a UTF-8
// log is converted to Shift-JIS, so that the lines the pass reads are
// Shift-JIS in every case. A TextFile with a filter reads through it.
#pragma once
#include <sys/types.h>

#include <cstddef>

#include "platform/content_hash.h"
#include "platform/utf8_log.h"

struct LogFilter {
  ContentHash hash;
  bool fromUtf8 = false;
  Utf8ToShiftJis utf8;
  char raw[64 * 1024];  ///< UTF-8 as read, before conversion
};

/// Makes the filter ready for a log; `fromUtf8` when the log is UTF-8.
/// False when the system cannot convert UTF-8 (the filter then only hashes).
bool startLogFilter(LogFilter& filter, bool fromUtf8);

/// As read(2) of at most `room` bytes (at least shiftJisRoom(1)) into
/// `dest`, through the filter; 0 at the end of the data.
ssize_t readThroughFilter(LogFilter& filter, int fd, char* dest, size_t room);
