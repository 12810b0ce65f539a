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
/// to its end with `wantHash`, else until its text is known, which for a
/// Shift-JIS log is mostly at its first Japanese character. 0, or the errno
/// when it cannot be read (look then holds what was learnt).
int lookAtLog(const char* path, bool wantHash, LogLook& look);

/// The size of the file at `path` (a name as the search found it) now;
/// false when it is gone.
bool currentLogSize(const char* path, uint64_t& size);
