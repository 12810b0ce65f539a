// Reading back the stamp line that heads each piece of a capture file
// ("■■■    TIME: 1994- 5-14 22: 8:12   ■■■").
#pragma once
#include <cstddef>

struct StampTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  /// A number that orders stamps by time.
  long long key() const {
    return ((((year * 13LL + month) * 32 + day) * 24 + hour) * 60 + minute) * 60 + second;
  }
};

/// True when the `len` bytes of `line` (its line end included) are a stamp;
/// `time` then holds its date and time.
bool readStampLine(const char* line, size_t len, StampTime& time);

/// "1994-05-14 22:08:12" into `out` (20 bytes).
void formatStampTime(const StampTime& time, char* out);
/// As formatStampTime, with `between` (' ', or ISO's 'T') between the date
/// and the time; each field to its width, the year modulo 10000. Pages
/// show a date for every piece: no printf.
void formatDateTime(const StampTime& time, char between, char* out);
/// The time of `day` (YYYYMMDD) and `second` of that day, as a page shows it.
StampTime dayTime(int day, int second);
