// A log's day from its name, and the one line that tells the user when
// names and file dates disagree.
#include "run/name_date.h"

#include "platform/dos_time.h"
#include "platform/screen.h"
#include "run/log_table.h"
#include "text/ascii.h"

namespace {
// Turns the digits a name begins with into a DOS date word and compares it with the file's date at
// the same index of the table. applyNameDates has to run before sortLogs, which swaps dates and
// nameIndex but leaves names where they are, so name and date share an index only until then.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

int number(const char* p, int digits) {
  int n = 0;
  for (int i = 0; i < digits; ++i) n = n * 10 + (p[i] - '0');
  return n;
}
}  // namespace

uint16_t nameDate(const char* name) {
  int digits = 0;
  while (isAsciiDigit(name[digits])) ++digits;
  int year;
  if (digits == 6) {
    year = number(name, 2);
    year += year >= 80 ? 1900 : 2000;
  } else if (digits == 8) {
    year = number(name, 4);
  } else {
    return 0;
  }
  // Both forms end in month and day, so the last four digits serve for either length.
  const char* monthDay = name + digits - 4;
  int month = number(monthDay, 2);
  int day = number(monthDay + 2, 2);
  // The month is checked before daysIn uses it as an index; the year range keeps the year field
  // within 0 to 127.
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return 0;
  // For 940501 this is 14 * 512 + 5 * 32 + 1 = 7329.
  return uint16_t(((year - 1980) << 9) | (month << 5) | day);
}

int applyNameDates(LogTable& table, bool fromName) {
  int other = 0;
  int first = -1;
  for (int i = 0; i < table.count; ++i) {
    uint16_t date = nameDate(table.names[size_t(i)].c_str());
    if (date == 0 || date == table.fileDate[size_t(i)]) continue;
    if (first < 0) first = i;
    ++other;
    if (!fromName) continue;
    table.fileDate[size_t(i)] = date;
    table.fileTime[size_t(i)] = 0;
  }
  if (other > 0 && !fromName) {
    size_t at = size_t(first);
    errorLine("%d log(s) are named for another day than their file's date (as %s, dated %s); they are dated by "
              "the file: copy logs with cp -p, or cut with --date-from-name",
              other, table.names[at].c_str(), dosStampText(table.fileDate[at], table.fileTime[at]).substr(0, 10).c_str());
  }
  return other;
}
