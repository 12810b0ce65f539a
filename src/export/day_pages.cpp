// The pieces are sorted once, by day and time, the files' order kept
// among pieces of one stamp (one log); a day of very many pieces goes on
// over further pages, as a month does.
#include "export/day_pages.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "export/page.h"
#include "export/site_days.h"
#include "export/site_texts.h"
#include "export/text_render.h"

namespace {
// A day of 2000 pieces fits on one page, one of 2001 takes two.
constexpr size_t kPiecesPerPage = 2000;

// Takes seconds since midnight, so 3725 gives "01:02:05"; the hours are cut to two digits.
std::string timeText(int32_t second) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", second / 3600 % 100, second / 60 % 60, second % 60);
  return text;
}

// KB is the largest unit: 1023 gives "1023 B", 1536 gives "1.5 KB" and 5 MiB gives "5120.0 KB".
std::string sizeText(uint64_t bytes) {
  char text[32];
  if (bytes < 1024) std::snprintf(text, sizeof text, "%llu B", static_cast<unsigned long long>(bytes));
  else std::snprintf(text, sizeof text, "%.1f KB", double(bytes) / 1024);
  return text;
}

// The days in order with where their pieces are: [first, end).
struct Day {
  int32_t day;
  size_t first, end;
  uint64_t bytes;
};

// Makes one entry for each run of equal days in a single pass, so the pieces must already be
// sorted by day; unsorted, a day would come up more than once. Each entry holds at least one
// piece. The byte sums are 64-bit because a single piece's count may fill 32 bits.
std::vector<Day> daysOf(const Calendar& c) {
  std::vector<Day> days;
  for (size_t i = 0; i < c.pieces.size(); ++i) {
    if (days.empty() || days.back().day != c.pieces[i].day) days.push_back({c.pieces[i].day, i, i, 0});
    days.back().end = i + 1;
    days.back().bytes += c.pieces[i].bytes;
  }
  return days;
}

// The neighbours are the nearest days that have pieces, not the dates before and after, so a link
// never leads to a day without a page. The first and last day get one link, a lone day none.
std::string dayNav(const std::vector<Day>& days, size_t i) {
  std::string nav;
  if (i > 0) nav = pageLink(dayPageName(days[i - 1].day), std::string(kTextPreviousDay) + " " + dayText(days[i - 1].day));
  if (i + 1 < days.size())
    nav += (nav.empty() ? "" : " · ") +
           pageLink(dayPageName(days[i + 1].day), std::string(kTextNextDay) + " " + dayText(days[i + 1].day));
  return nav;
}

bool writeDay(Site& site, const Calendar& c, const KindSummary (&kinds)[KindCount], const std::vector<Day>& days,
              size_t i, OutFile& page) {
  const Day& day = days[i];
  // Rounds up; a day has at least one piece, so there is at least one page.
  int pages = int((day.end - day.first + kPiecesPerPage - 1) / kPiecesPerPage);
  std::string nav = dayNav(days, i);
  for (int p = 1; p <= pages; ++p) {
    if (!openSiteFile(site, page, dayPageName(day.day, p))) return false;
    std::string title = dayText(day.day);
    if (p > 1) title += " (" + std::to_string(p) + ")";
    beginPage(page, title, pageLink("index.html#calendar", kTextCalendar));
    outWrite(page, "<nav class=\"days\">" + nav + "</nav>\n<p>" + std::to_string(day.end - day.first) + kTextPieces +
                       " · " + sizeText(day.bytes) + "</p>\n<ol class=\"day\">\n");
    // With `first` at 100 and 4500 pieces, page 2 covers [2100, 4100) and page 3 stops at the
    // day's end, 4600.
    size_t from = day.first + size_t(p - 1) * kPiecesPerPage, to = std::min(day.end, from + kPiecesPerPage);
    for (size_t k = from; k < to; ++k) {
      const CalendarPiece& piece = c.pieces[k];
      const KindFile& kind = kKindFiles[piece.kind];
      // `part` is used unchecked, so `kinds` must be the summaries these pieces were gathered
      // with, their parts already filled in.
      std::string link = kinds[piece.kind].parts[size_t(piece.part)].page + "#p" + std::to_string(piece.piece);
      outWrite(page, "<li class=\"k-" + std::string(kind.page) + "\"><time>" + timeText(piece.second) + "</time> " +
                         pageLink(link, kind.label) + " <span class=\"n\">" + sizeText(piece.bytes) + "</span></li>\n");
    }
    outWrite(page, "</ol>\n");
    // A copy, since `nav` is used again at the head of the day's next page.
    std::string foot = nav;
    if (p > 1) foot = pageLink(dayPageName(day.day, p - 1), kTextPrevious) + (foot.empty() ? "" : " · ") + foot;
    if (p < pages) foot = pageLink(dayPageName(day.day, p + 1), kTextNext) + (foot.empty() ? "" : " · ") + foot;
    endPage(page, foot);
    if (!closeSiteFile(site, page)) return false;
  }
  return true;
}
}  // namespace

// Leaves `c` sorted, which writeCalendarSection relies on. The first page that fails to open or
// close ends the run with false.
bool writeDayPages(Site& site, Calendar& c, const KindSummary (&kinds)[KindCount]) {
  // The files' order among pieces of one time: by kind, then by number.
  // In place: a stable sort would want half the pieces again in memory.
  std::sort(c.pieces.begin(), c.pieces.end(), [](const CalendarPiece& a, const CalendarPiece& b) {
    if (a.day != b.day) return a.day < b.day;
    if (a.second != b.second) return a.second < b.second;
    return a.kind != b.kind ? a.kind < b.kind : a.piece < b.piece;
  });
  std::vector<Day> days = daysOf(c);
  auto page = std::make_unique<OutFile>();
  for (size_t i = 0; i < days.size(); ++i)
    if (!writeDay(site, c, kinds, days, i, *page)) return false;
  return true;
}

// Needs the pieces sorted by day, as writeDayPages leaves them; without pieces it writes no
// section at all.
void writeCalendarSection(const Calendar& c, OutFile& index) {
  std::vector<Day> days = daysOf(c);
  if (days.empty()) return;
  // The busiest day of all months, not of each, so shades compare across the whole calendar: half
  // its bytes gives shade 2.
  uint64_t busiest = 0;
  for (const Day& d : days) busiest = std::max(busiest, d.bytes);
  outWrite(index, std::string("<section id=\"calendar\">\n<h2>") + kTextCalendar + "</h2>\n<p class=\"about\">" +
                      kTextCalendarCounts + "</p>\n<div class=\"months\">\n");
  // Newest month first, each a grid from Sunday.
  for (size_t end = days.size(); end > 0;) {
    // 19940514 / 100 is 199405, which splits below into 1994 and 5.
    int32_t month = days[end - 1].day / 100;
    size_t first = end;
    while (first > 0 && days[first - 1].day / 100 == month) --first;
    int y = month / 100, m = month % 100;
    char caption[16];
    std::snprintf(caption, sizeof caption, "%04d-%02d", y, m);
    outWrite(index, std::string("<table class=\"cal\" data-month=\"") + caption + "\"><caption>" + caption +
                        "</caption>\n<tr>");
    for (const char* w : {"日", "月", "火", "水", "木", "金", "土"}) outWrite(index, std::string("<th>") + w + "</th>");
    outWrite(index, "</tr>\n<tr>");
    // Blank cells before the 1st: three for June 1994, which began on a Wednesday.
    int column = weekdayOf(y, m, 1);
    for (int i = 0; i < column; ++i) outWrite(index, "<td></td>");
    size_t next = first;
    for (int d = 1; d <= daysInMonth(y, m); ++d) {
      // The row is broken before a day rather than after Saturday, so a month that ends on a
      // Saturday leaves no empty row.
      if (column == 7) {
        outWrite(index, "</tr>\n<tr>");
        column = 0;
      }
      ++column;
      int32_t day = month * 100 + d;
      // `next` moves on only at a match, which works because the month's days ascend and each is
      // expected to be a real date.
      if (next < end && days[next].day == day) {
        const Day& found = days[next++];
        outWrite(index, "<td class=\"h" + std::to_string(shadeOf(found.bytes, busiest)) + "\" title=\"" +
                            std::to_string(found.end - found.first) + kTextPieces + " · " + sizeText(found.bytes) +
                            "\">" + pageLink(dayPageName(day), std::to_string(d)) + "</td>");
      } else {
        outWrite(index, "<td class=\"h0\">" + std::to_string(d) + "</td>");
      }
    }
    outWrite(index, "</tr>\n</table>\n");
    // The month's first entry bounds the next older month; at least one day was taken, so the loop
    // ends.
    end = first;
  }
  outWrite(index, "</div>\n</section>\n");
}
