// The new pieces are found among the calendar's, which are already in time
// order; notes and rooms were marked as their pages were written.
#include "export/new_page.h"

#include <cstdio>
#include <memory>

#include "export/page.h"
#include "export/site_texts.h"
#include "export/text_render.h"

namespace {
std::string whenText(const CalendarPiece& p) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.day / 10000, p.day / 100 % 100, p.day % 100,
                p.second / 3600 % 100, p.second / 60 % 60, p.second % 60);
  return text;
}
}  // namespace

long writeNewPage(Site& site, const Collection& c, const std::vector<RoomSummary>& rooms,
                  const KindSummary (&kinds)[KindCount]) {
  auto page = std::make_unique<OutFile>();
  if (!openSiteFile(site, *page, kNewPage)) return 0;
  beginPage(*page, kTextNewSince, "");
  long count = 0;
  if (!site.news.byRun && !site.since.known) {
    outWrite(*page, std::string("<p class=\"about\">") + kTextFirstExport + "</p>\n");
  } else {
    char last[20] = "";
    if (site.news.dated) formatStampTime(site.news.last, last);
    std::string about = site.news.byRun ? kTextNewOfRun + std::string(last) : kTextNewAfter + htmlEscaped(site.since.lastCut);
    outWrite(*page, "<p class=\"about\" id=\"new-by\" data-by=\"" + std::string(site.news.byRun ? "run" : "export") +
                        "\">" + about + "</p>\n");
    std::string pieces, notes, roomList;
    for (const CalendarPiece& p : site.calendar.pieces) {
      if (!p.fresh) continue;
      const KindFile& kind = kKindFiles[p.kind];
      std::string link = kinds[p.kind].parts[size_t(p.part)].page + "#p" + std::to_string(p.piece);
      pieces += "<li><time>" + whenText(p) + "</time> " + pageLink(link, kind.label) + "</li>\n";
      ++count;
    }
    long undecodable = 0;
    for (const BoardEntry& b : c.boards)
      for (const NoteEntry& n : b.notes) {
        if (!n.fresh) continue;
        notes += "<li>" + pageLink(n.page, htmlEscaped(utf8OfSjis(site.sjis, b.name, undecodable)) + " " +
                                               htmlEscaped(n.number)) +
                 " " + n.titleHtml + "</li>\n";
        ++count;
      }
    for (const RoomSummary& r : rooms) {
      if (!r.fresh) continue;
      if (!site.news.byRun) {
        roomList += "<li>" + pageLink(r.page, htmlEscaped(r.name)) + "</li>\n";
        ++count;
        continue;
      }
      for (size_t i = 0; i < r.visits.size(); ++i) {
        const RoomVisit& v = r.visits[i];
        if (!v.fresh) continue;
        roomList += "<li><time>" + std::string(v.date) + "</time> " +
                    pageLink(roomPageName(r, v.page) + "#" + roomSectionId(r, i), htmlEscaped(r.name)) + "</li>\n";
        ++count;
      }
    }
    if (!count) outWrite(*page, std::string("<p>") + (site.news.byRun ? kTextNothingInRun : kTextNothingNew) + "</p>\n");
    if (!pieces.empty()) outWrite(*page, std::string("<h2>") + kTextPiecesNew + "</h2>\n<ol class=\"day\">\n" + pieces + "</ol>\n");
    if (!notes.empty()) outWrite(*page, std::string("<h2>") + kTextNotesNew + "</h2>\n<ul>\n" + notes + "</ul>\n");
    if (!roomList.empty())
      outWrite(*page, std::string("<h2>") + (site.news.byRun ? kTextVisitsNew : kTextRoomsNew) + "</h2>\n<ul>\n" +
                          roomList + "</ul>\n");
  }
  endPage(*page, "");
  closeSiteFile(site, *page);
  return count;
}
