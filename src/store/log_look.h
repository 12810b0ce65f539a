// What is learnt of a log before its pass: its size, its text (UTF-8 or
// Shift-JIS) and, when the ledger may know it, its content hash, whole or
// of its first bytes. These reads count apart from the pass's own for fault
// injection ("look").
#pragma once
#include <cstdint>
#include <vector>

#include "text/content_hash.h"
#include "text/utf8_log.h"

/// The log's first `size` bytes, as the hash saw them on its way to the end:
/// a log that grew since it was cut begins with the log it was.
struct LogPrefix {
  uint64_t size = 0;
  uint64_t hash = 0;   ///< the hash of those bytes
  ContentHash state;   ///< the hash fed with them, for the pass to go on from
};

struct LogLook {
  uint64_t size = 0;
  bool hashed = false;  ///< hash holds the hash of all `size` bytes
  uint64_t hash = 0;
  LogText text = LogText::ShiftJis;
  std::vector<LogPrefix> prefixes;  ///< one for each size asked for below `size`, ascending
};

/// Reads the log at `path` (a name as the search found it) as far as needed:
/// to its end with `wantHash`; else to the largest of `prefixSizes`
/// (ascending) and until its text is known from its start, which for a
/// Shift-JIS log is mostly at its first Japanese character (UTF-8 text
/// further on is the filter's to find). 0, or the errno when it cannot be
/// read (look then holds what was learnt).
int lookAtLog(const char* path, bool wantHash, LogLook& look, const std::vector<uint64_t>& prefixSizes = {});

/// The text of the log at `path` from byte `from` on, where a grown log's
/// new part begins: learnt as lookAtLog learns a log's. 0, or the errno.
int lookAtLogTextFrom(const char* path, uint64_t from, LogText& text);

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
