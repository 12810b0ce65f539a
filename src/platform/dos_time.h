// DOS date and time words, as a directory entry of the old system held them.
#pragma once
#include <cstdint>
#include <ctime>
#include <string>

struct DosDateTime {
  uint16_t date;  ///< bits 15-9 year-1980, 8-5 month, 4-0 day
  uint16_t time;  ///< bits 15-11 hour, 10-5 minute, 4-0 seconds/2
};

/// The words for `when` in local time; years outside 1980-2107 are clamped.
DosDateTime dosDateTime(time_t when);

/// The words as "1994-07-01 00:00:00", for a reader.
std::string dosStampText(uint16_t date, uint16_t time);
