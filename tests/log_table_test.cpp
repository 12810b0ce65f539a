#include <gtest/gtest.h>

#include <string>

#include "run/log_table.h"

namespace {
TEST(IsExcludedName, EndingsThatAreNotLogs) {
  const char* excluded[] = {"/x/TOOL.EXE", "A.BAT", "A.COM", "A.OBJ", "A.BIN", "A.SYS", "94-5-14.LZH",
                            "A.ARC", "A.BDF", "A.MAG", "A.MKI", "A.PIC", "A.RGB", "A.TMP", "A.TEL",
                            "A.CFG", "A.OVL", "A.OVR", "A.OV1", "A.SRC", "A.RC", "XRC"};
  for (const char* path : excluded) EXPECT_EQ(isExcludedName(path), 1) << path;
  const char* kept[] = {"/x/A.LOG", "tool.exe", "A.ovl", "A.OXL", "A.RX", "A.LOG.", "AB"};
  for (const char* path : kept) EXPECT_EQ(isExcludedName(path), 0) << path;
}

LogTable logTable;

void fill(std::initializer_list<std::pair<uint16_t, uint16_t>> stamps) {
  logTable = LogTable{};
  for (auto [date, time] : stamps) {
    int i = logTable.count++;
    logTable.names.push_back(std::string(1, char('X' + i)));
    logTable.nameIndex.push_back(i);
    logTable.fileDate.push_back(date);
    logTable.fileTime.push_back(time);
  }
}

std::string order() {
  std::string out;
  for (int i = 0; i < logTable.count; ++i) out += logTable.names[size_t(logTable.nameIndex[size_t(i)])];
  return out;
}

TEST(SortLogs, OldestFirstByTheExchangeSort) {
  // X newest, Y and Z tied: X and Z are exchanged, Y and Z never are.
  fill({{100, 9}, {100, 1}, {100, 1}});
  sortLogs(logTable);
  EXPECT_EQ(order(), "ZYX");
  // The date outweighs the time; tied X and Y come out reversed.
  fill({{100, 1}, {100, 1}, {99, 50}});
  sortLogs(logTable);
  EXPECT_EQ(order(), "ZYX");
  fill({{5, 5}, {5, 5}});
  sortLogs(logTable);
  EXPECT_EQ(order(), "XY");
  // Dates and times compare unsigned.
  fill({{0x8000, 0}, {1, 0xffff}});
  sortLogs(logTable);
  EXPECT_EQ(order(), "YX");
}
}  // namespace
