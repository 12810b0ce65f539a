// What is learnt of a log before its pass: its size, its text (UTF-8 or
// Shift-JIS) and, when the ledger may know it, its content hash. These
// reads count apart from the pass's own for fault injection ("look").
#pragma once
#include <cstdint>

#include "text/utf8_log.h"

struct LogLook {
  uint64_t size = 0;
  bool hashed = false;  ///< hash holds the hash of all `size` bytes
  uint64_t hash = 0;
  LogText text = LogText::ShiftJis;
};

/// Reads the log at `path` (a name as the search found it) as far as needed:
/// to its end with `wantHash`, else until its text is known from its start,
/// which for a Shift-JIS log is mostly at its first Japanese character (UTF-8
/// text further on is the filter's to find). 0, or the errno when it cannot
/// be read (look then holds what was learnt).
int lookAtLog(const char* path, bool wantHash, LogLook& look);

struct LogFilter;

/// What a cut of a log converts from UTF-8.
struct LogConversion {
  LogText text = LogText::ShiftJis;  ///< as the cut would find it, read to its end
  bool possible = true;   ///< false: it holds UTF-8 and the system cannot convert UTF-8
  long utf8Lines = 0;     ///< a mixed log: its lines in UTF-8
  long substituted = 0;   ///< characters without a Shift-JIS form
};

/// Reads the log at `path`, whose start told `text`, through `filter` as
/// its cut would, to learn what the cut converts. 0, or the errno when it
/// cannot be read.
int measureConversion(const char* path, LogText text, LogFilter& filter, LogConversion& conversion);

/// The size of the file at `path` (a name as the search found it) now;
/// false when it is gone.
bool currentLogSize(const char* path, uint64_t& size);
