// The new pieces are found among the calendar's, which are already in time
// order; notes and rooms were marked as their pages were written.
#include "export/new_page.h"

#include <memory>

#include "export/page.h"
#include "export/site_texts.h"
#include "export/text_render.h"

namespace {
// The day and the second within it are joined into one stamp first, so the list shows a piece's
// date as well as its time.
std::string whenText(const CalendarPiece& p) {
  char text[20];
  formatStampTime(dayTime(p.day, p.second), text);
  return text;
}
}  // namespace

namespace {
constexpr size_t kItemsPerPage = 2000;

// The list goes on over further pages, as a busy day's does, so that a run
// that cut a year of logs gives pages a browser opens.
struct NewPages {
  Site& site;
  std::string about;  // said at the top of each page
  std::unique_ptr<OutFile> page = std::make_unique<OutFile>();
  int number = 0;
  size_t onPage = 0;
  long count = 0;
  // Headings are compared by address, not by text, so a caller must pass the same constant for
  // each item of a list. Null means no list is open.
  const char* section = nullptr;  // the heading of the open list
  bool ordered = false;

  // The name follows from the number alone, 1 giving new.html and 2 giving new-2.html, so a page
  // can link to the next one before that file exists.
  static std::string name(int n) { return n == 1 ? std::string(kNewPage) : "new-" + std::to_string(n) + ".html"; }

  bool open() {
    ++number;
    onPage = 0;
    if (!openSiteFile(site, *page, name(number))) return false;
    std::string title = kTextNewSince;
    if (number > 1) title += " (" + std::to_string(number) + ")";
    beginPage(*page, title, "");
    outWrite(*page, about);
    return true;
  }

  void closeList() {
    if (section) outWrite(*page, ordered ? "</ol>\n" : "</ul>\n");
    section = nullptr;
  }

  // With `more` set the foot links to page number + 1, so the caller has to open that page next.
  void close(bool more) {
    closeList();
    std::string nav;
    if (number > 1) nav = pageLink(name(number - 1), kTextPrevious);
    if (more) nav += (nav.empty() ? "" : " · ") + pageLink(name(number + 1), kTextNext);
    endPage(*page, nav);
    closeSiteFile(site, *page);
  }

  // One thing new, under `heading`.
  void add(const char* heading, bool numbered, const std::string& html) {
    // After a failure further items are dropped and not counted, which lets the loops in
    // writeNewPage run on without checks of their own.
    if (!site.failure.empty()) return;
    bool continued = false;
    // A full page is closed only when another item arrives: 2,000 items stay on one page, and the
    // 2,001st opens new-2.html. `continued` is taken before close(), which clears `section`.
    if (onPage == kItemsPerPage) {
      continued = section == heading;
      close(true);
      if (!open()) return;
    } else if (section != heading) {
      closeList();
    }
    // A page just opened has no list yet, so the heading is written again there, marked as
    // continued only if the same list was cut by the page break.
    if (!section) {
      outWrite(*page, std::string("<h2>") + heading + (continued ? std::string(" ") + kTextContinued : "") + "</h2>\n" +
                          (numbered ? "<ol class=\"day\">\n" : "<ul>\n"));
      section = heading;
      ordered = numbered;
    }
    outWrite(*page, html);
    ++onPage;
    ++count;
  }
};
}  // namespace

long writeNewPage(Site& site, const Collection& c, const std::vector<RoomSummary>& rooms,
                  const KindSummary (&kinds)[KindCount]) {
  NewPages out{site, ""};
  // With neither a run in the index nor an earlier export there is nothing to compare with, so the
  // page says that and lists nothing.
  if (!site.news.byRun && !site.since.known) {
    out.about = std::string("<p class=\"about\">") + kTextFirstExport + "</p>\n";
    if (out.open()) out.close(false);
    return 0;
  }
  char last[20] = "";
  if (site.news.dated) formatStampTime(site.news.last, last);
  std::string about =
      site.news.byRun ? kTextNewOfRun + std::string(last) : kTextNewAfter + htmlEscaped(site.since.lastCut);
  out.about = "<p class=\"about\" id=\"new-by\" data-by=\"" + std::string(site.news.byRun ? "run" : "export") +
              "\">" + about + "</p>\n";
  if (!out.open()) return 0;
  for (const CalendarPiece& p : site.calendar.pieces) {
    if (!p.fresh) continue;
    const KindFile& kind = kKindFiles[p.kind];
    // `part` is the index into the pages of the piece's kind, so the summaries in `kinds` must
    // already be filled.
    std::string link = kinds[p.kind].parts[size_t(p.part)].page + "#p" + std::to_string(p.piece);
    out.add(kTextPiecesNew, true, "<li><time>" + whenText(p) + "</time> " + pageLink(link, kind.label) + "</li>\n");
  }
  long undecodable = 0;
  for (const BoardEntry& b : c.boards)
    for (const NoteEntry& n : b.notes) {
      if (!n.fresh) continue;
      out.add(kTextNotesNew, false,
              "<li>" + pageLink(n.page, htmlEscaped(utf8OfSjis(site.sjis, b.name, undecodable)) + " " +
                                            htmlEscaped(n.number)) +
                  " " + n.titleHtml + "</li>\n");
    }
  for (const RoomSummary& r : rooms) {
    if (!r.fresh) continue;
    if (!site.news.byRun) {
      out.add(kTextRoomsNew, false, "<li>" + pageLink(r.page, htmlEscaped(r.name)) + "</li>\n");
      continue;
    }
    // With an index each new visit gets its own link to its section, and `i` must count the old
    // visits too, because the section id is made from it.
    for (size_t i = 0; i < r.visits.size(); ++i) {
      const RoomVisit& v = r.visits[i];
      if (!v.fresh) continue;
      out.add(kTextVisitsNew, false,
              "<li><time>" + visitDate(v) + "</time> " +
                  pageLink(roomPageName(r, v.page) + "#" + roomSectionId(r, i), htmlEscaped(r.name)) + "</li>\n");
    }
  }
  // A count of 0 means no list was ever opened, so the paragraph lands directly under the text at
  // the top of the first page.
  if (!out.count && site.failure.empty())
    outWrite(*out.page, std::string("<p>") + (site.news.byRun ? kTextNothingInRun : kTextNothingNew) + "</p>\n");
  if (site.failure.empty()) out.close(false);
  return out.count;
}
