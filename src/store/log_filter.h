// What a log's bytes go through on their way from the disk into the pass's
// reader: the content hash sees each byte as the disk gave it, a UTF-8 log
// is converted to Shift-JIS, and a mixed log is converted line by line, each
// UTF-8 line and no other; so the lines the pass reads are Shift-JIS in
// every case. A Shift-JIS log is watched for UTF-8 text further on: its
// last kUtf8Hold bytes read are held back, so that the UTF-8 lines just
// before a passage that tells UTF-8 are converted too once it is found. A
// LogReader with a filter reads through it.
#pragma once
#include <sys/types.h>

#include <cstddef>

#include "text/content_hash.h"
#include "text/utf8_log.h"

/// How much of a watched Shift-JIS log is held back at least.
inline constexpr size_t kUtf8Hold = 1024;

struct LogFilter {
  ContentHash hash;
  bool fromUtf8 = false;  ///< a UTF-8 log: every byte is converted
  bool byLine = false;    ///< a mixed log: each line in its own encoding
  bool watching = false;  ///< a Shift-JIS log, watched for UTF-8 text
  bool cannotConvert = false;  ///< UTF-8 text was found, but the system cannot convert it
  size_t heldLen = 0;     ///< watching: the bytes held back, at the start of raw
  Utf8ToShiftJis utf8;
  long utf8Lines = 0;     ///< byLine: the lines converted so far
  char raw[64 * 1024];    ///< the log as read, before conversion
  size_t rawStart = 0;    ///< byLine: the first byte of raw not yet passed on
  size_t rawFill = 0;     ///< byLine: the bytes held in raw
  bool rawEnded = false;  ///< byLine: the data ended, or a read failed
  int readError = 0;      ///< errno of a read that failed, told once the bytes before it are out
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

/// The bytes read from the disk that the filter has not passed on yet.
const char* heldBytes(const LogFilter& filter, size_t& len);
