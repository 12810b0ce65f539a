// DOS date and time words from a file's time, in local time, through the
// seam's clock.
#include "platform/dos_time.h"

#include <cstdio>

#include "platform/os_calls.h"

DosDateTime dosDateTime(time_t when) {
  struct tm t {};
  if (!os::localTime(when, t)) return {uint16_t((0 << 9) | (1 << 5) | 1), 0};
  int year = t.tm_year + 1900;
  // The words cannot say other years; clamping keeps the order of logs.
  if (year < 1980) {
    year = 1980;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = t.tm_min = t.tm_sec = 0;
  } else if (year > 2107) {
    year = 2107;
    t.tm_mon = 11;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
  }
  int sec = t.tm_sec > 59 ? 59 : t.tm_sec;
  return {uint16_t(((year - 1980) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday),
          uint16_t((t.tm_hour << 11) | (t.tm_min << 5) | (sec / 2))};
}

std::string dosStampText(uint16_t date, uint16_t time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", (date >> 9) + 1980, (date >> 5) & 0x0f,
                date & 0x1f, time >> 11, (time >> 5) & 0x3f, (time & 0x1f) * 2);
  return text;
}
