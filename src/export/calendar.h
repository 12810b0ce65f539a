// The dated pieces of the capture files, gathered as their pages are
// written, for the index's calendar and the day pages: 24 bytes a piece,
// so that a collection of a hundred thousand pieces costs a few MB.
#pragma once
#include <cstdint>
#include <string>
#include <deque>
#include <vector>

struct CalendarPiece {
  int32_t day = 0;     ///< year * 10000 + month * 100 + day
  int32_t second = 0;  ///< of the day, from the stamp
  int32_t part = 0;    ///< the kind's page it begins on, an index of KindSummary::parts
  int32_t piece = 0;   ///< its number, the "p" of its anchor
  uint32_t bytes = 0;  ///< of its text in the capture file, at most 4 GiB
  uint8_t kind = 0;    ///< a Kind
  bool fresh = false;  ///< cut from a log recorded since the last export
};

/// Adds `n` bytes to a piece's count, which stops at its largest value.
inline void addBytes(CalendarPiece& piece, size_t n) {
  piece.bytes = n >= UINT32_MAX - piece.bytes ? UINT32_MAX : uint32_t(piece.bytes + n);
}

struct Calendar {
  std::deque<CalendarPiece> pieces;  ///< in the order the files were read; a deque: growing never holds two copies at once
};

/// 0 for Sunday to 6 for Saturday, in the proleptic Gregorian calendar.
int weekdayOf(int year, int month, int day);

/// The days of a month, leap years counted.
int daysInMonth(int year, int month);

/// How dark a day is drawn, 0 (nothing cut) to 4 (the busiest day).
int shadeOf(uint64_t bytes, uint64_t busiest);

/// "day-19940514.html", and "day-19940514-2.html" for its second page.
std::string dayPageName(int32_t day, int page = 1);
