// One pass over the stamp lines of each capture file before the pages:
// the stamps alone are read, each line only tested and dropped.
#include "export/site_days.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "export/calendar.h"
#include "export/page.h"
#include "export/site.h"
#include "export/site_texts.h"
#include "export/stamp_line.h"
#include "store/store.h"
#include "store/text_files.h"

namespace {
bool readDays(Site& site, const std::string& file, std::vector<int32_t>& days) {
  TextReader input;
  if (!openForRead(*site.store, input, (site.start + "/" + file).c_str())) {
    siteFailed(site, "cannot read " + file);
    return false;
  }
  char line[4096];
  // readLine may hand over a long line in parts, so atLineStart keeps a later part from being
  // taken for a stamp. pending holds a stamp until something follows it.
  bool atLineStart = true, pending = false;
  StampTime t;
  int32_t day = 0;
  for (int n; (n = readLine(input, line, sizeof line)) > 0;) {
    size_t len = size_t(n);
    // A second stamp straight after the first replaces its day, and one that ends the file adds
    // none.
    if (atLineStart && readStampLine(line, len, t)) {
      pending = true;
      // 2027-01-02 becomes 20270102, so comparing the numbers compares the dates.
      day = t.year * 10000 + t.month * 100 + t.day;
    } else if (pending) {
      // Drops only neighbouring repeats, to keep the list short; gatherDays removes the rest.
      if (days.empty() || days.back() != day) days.push_back(day);
      pending = false;
    }
    atLineStart = line[len - 1] == '\n';
  }
  bool failed = input.failed;
  errno = input.error;
  closeFile(input);
  if (failed) siteFailed(site, "cannot read " + file);
  return !failed;
}

std::string shortDay(int32_t day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000 % 10000, day / 100 % 100, day % 100);
  return text;
}
}  // namespace

bool gatherDays(Site& site, const Collection& c, std::vector<int32_t>& days) {
  days.clear();
  // A kind without a path is skipped. The first failure returns early, with days partly filled and
  // unsorted.
  for (int k = 0; k < KindCount; ++k)
    if (!c.kindPath[k].empty() && !readDays(site, c.kindPath[k], days)) return false;
  // Each file adds its own run of days, and unique drops only adjacent repeats, so the sort must
  // come first.
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return true;
}

std::string dayText(int32_t day) {
  char text[32];
  int y = day / 10000, m = day / 100 % 100, d = day % 100;
  static constexpr char kWeekdays[7][4] = {"日", "月", "火", "水", "木", "金", "土"};
  std::snprintf(text, sizeof text, "%04d-%02d-%02d（%s）", y % 10000, m, d, kWeekdays[weekdayOf(y, m, d)]);
  return text;
}

std::string dayLinksHtml(const std::vector<int32_t>& days, int32_t day) {
  // days must be ascending. When day is missing, at equals after: for 20270103 between 20270102
  // and 20270105 both point to 20270105, giving the two neighbours but no link to the day itself.
  auto after = std::upper_bound(days.begin(), days.end(), day);
  auto at = std::lower_bound(days.begin(), after, day);
  std::string html;
  auto add = [&](const std::string& link) { html += (html.empty() ? "" : " · ") + link; };
  if (at != days.begin()) add(pageLink(dayPageName(*(at - 1)), "← " + shortDay(*(at - 1))));
  if (at != after) add(pageLink(dayPageName(day), kTextThisDay));
  if (after != days.end()) add(pageLink(dayPageName(*after), shortDay(*after) + " →"));
  return html;
}
