// The calendar's arithmetic: weekdays, month lengths and shades.
#include <gtest/gtest.h>

#include "export/calendar.h"

TEST(Calendar, WeekdaysAndMonthLengthsAcrossCenturies) {
  struct {
    int year, month, day, weekday, days;
  } cases[] = {
      {1994, 5, 14, 6, 31}, {1980, 1, 1, 2, 31}, {2000, 2, 29, 2, 29},
      {1900, 2, 1, 4, 28},  {2024, 2, 1, 4, 29}, {2107, 12, 31, 6, 31},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(weekdayOf(c.year, c.month, c.day), c.weekday) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(daysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
  }
}

TEST(Calendar, OnlyTheBusiestDayIsDarkest) {
  EXPECT_EQ(shadeOf(0, 100), 0);
  EXPECT_EQ(shadeOf(1, 100), 1);
  EXPECT_EQ(shadeOf(99, 100), 3);
  EXPECT_EQ(shadeOf(100, 100), 4);
  EXPECT_EQ(dayPageName(19940514), "day-19940514.html");
  EXPECT_EQ(dayPageName(19940514, 2), "day-19940514-2.html");
}
