// Dates are counted by hand rather than through the C library's time
// functions: stamps are local times already, and no time zone may move a
// piece to another day.
#include "export/calendar.h"

int weekdayOf(int year, int month, int day) {
  // Days from 1970-01-01 (a Thursday), by the civil-from-days method.
  int y = month <= 2 ? year - 1 : year;
  int era = (y >= 0 ? y : y - 399) / 400;
  int yoe = y - era * 400;
  int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  long days = long(era) * 146097 + doe - 719468;
  return int(((days % 7) + 11) % 7);
}

int daysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[(month - 1) % 12];
}

int shadeOf(uint64_t bytes, uint64_t busiest) {
  if (bytes == 0 || busiest == 0) return 0;
  return 1 + int(bytes * 3 / busiest);  // 1 to 4, 4 only for the busiest
}

std::string dayPageName(int32_t day, int page) {
  // Appended, not joined with +: g++ 12 warns wrongly about the latter.
  std::string name = "day-";
  name += std::to_string(day);
  if (page > 1) {
    name += '-';
    name += std::to_string(page);
  }
  name += ".html";
  return name;
}
