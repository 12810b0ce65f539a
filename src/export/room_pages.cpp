// A room file is read twice: once to learn its sections and the pages they
// begin on, so that the first page can list every visit, then to write the
// pages. A new page begins at the first line start past a number of bytes
// read, the same in both passes.
#include "export/room_pages.h"

#include <memory>

#include "export/capture_pieces.h"
#include "export/page.h"
#include "export/safe_name.h"
#include "export/site_days.h"
#include "export/site_texts.h"
#include "export/text_render.h"

namespace {
// Bytes of the room file on a page: about 1 MiB of HTML.
constexpr uint64_t kPageInput = 384u << 10;

// One line of a room file, with whether a section begins at it.
struct RoomLine {
  const char* text;
  size_t len;
  bool opens;                    // a section begins here
  const PieceMarkFields* visit;  // its mark; nullptr for the part the index does not cover
};

// Reads a room file's lines, handing each to `take`; false on a read failure
// (recorded in `site`).
template <class Take>
bool readRoom(Site& site, const std::string& file, Take take) {
  auto pieces = std::make_unique<CapturePieces>();
  CapturePieces& p = *pieces;
  p.stamps = false;
  if (!openPieces(*site.store, site.start, p, file, &site.index, pieceKindBit(PieceKind::Room))) {
    siteFailed(site, "cannot read " + file);
    return false;
  }
  while (site.failure.empty() && nextPieceLine(p))
    take(RoomLine{p.line, p.len, p.opensPiece, p.opensPiece && p.marked ? &p.mark : nullptr});
  if (!closePieces(p)) siteFailed(site, "cannot read " + file);
  return site.failure.empty();
}

// Where the pages break: at the first line start past kPageInput bytes.
struct Pager {
  uint64_t onPage = 0;
  int page = 1;
  bool atLineStart = true;
  /// True when a new page begins before this line.
  bool next(size_t len, bool endsLine) {
    bool breaks = atLineStart && onPage >= kPageInput;
    if (breaks) {
      ++page;
      onPage = 0;
    }
    onPage += len;
    atLineStart = endsLine;
    return breaks;
  }
};

struct RoomWriter {
  Site& site;
  RoomSummary& room;
  OutFile& page;
  TextRender render;
  int pageNumber = 0;
  long section = -1;  // the section of the lines so far, an index of room.visits
  int sectionParts = 0;
  bool sectionOpen = false;
  int32_t linksDay = -1;  // the day `links` lead from
  std::string links;

  void openPage() {
    ++pageNumber;
    std::string name = roomPageName(room, pageNumber);
    if (!openSiteFile(site, page, name)) return;
    std::string title = std::string(kTextRooms) + " " + htmlEscaped(room.name);
    if (pageNumber > 1) title += " (" + std::to_string(pageNumber) + ")";
    ::beginPage(page, title, pageLink("index.html#rooms", kTextRooms));
    if (pageNumber == 1 && size_t(room.uncovered) < room.visits.size()) writeVisitList();
  }

  static std::string heading(const RoomVisit& v) {
    return !v.covered ? kTextNotIndexed : v.day ? visitDate(v) : kTextUndated;
  }

  // The visits, each a link to its section, on whichever page it begins.
  void writeVisitList() {
    std::string html = std::string("<nav class=\"visits\"><h2>") + kTextVisits + " (" +
                       std::to_string(room.visits.size() - size_t(room.uncovered)) + ")</h2>\n<ol>\n";
    for (size_t i = 0; i < room.visits.size(); ++i) {
      const RoomVisit& v = room.visits[i];
      std::string href = (v.page == 1 ? "" : roomPageName(room, v.page)) + "#" + roomSectionId(room, i);
      html += std::string(!v.covered ? "<li class=\"uncovered\">" : "<li>") + pageLink(href, heading(v)) +
              (v.fresh ? std::string(" <span class=\"new\">") + kTextNew + "</span>" : "") + "</li>\n";
    }
    outWrite(page, html + "</ol></nav>\n");
  }

  void closePage(bool more) {
    std::string nav;
    if (pageNumber > 1) nav = pageLink(roomPageName(room, pageNumber - 1), kTextPrevious);
    if (more) nav += (nav.empty() ? "" : " · ") + pageLink(roomPageName(room, pageNumber + 1), kTextNext);
    ::endPage(page, nav);
    closeSiteFile(site, page);
  }

  void beginSection() {
    const RoomVisit& v = room.visits[size_t(section)];
    std::string id = roomSectionId(room, size_t(section));
    std::string heading = RoomWriter::heading(v);
    if (sectionParts > 1) {
      id += '-';
      id += std::to_string(sectionParts);
      heading += std::string(" ") + kTextContinued;
    }
    std::string marks;
    if (v.fresh) marks = std::string(" <span class=\"new\">") + kTextNew + "</span>";
    if (v.day) {
      if (v.day != linksDay) links = dayLinksHtml(site.days, v.day);  // a room's visits of one day share them
      linksDay = v.day;
      marks += " <span class=\"days\">" + links + "</span>";
    } else if (!v.covered) {
      marks += std::string(" <span class=\"about\">") + kTextNotIndexedWhy + "</span>";
    }
    sectionOpen = true;
    outWrite(page, "<section id=\"" + id + "\" class=\"visit" + (v.fresh ? " new" : "") + "\"><h2>" +
                       pageLink("#" + id, heading) + marks + "</h2><pre>");
    render.html.file = &page;
    // The part not covered keeps the line anchors it had before visits were known.
    render.lineIds = !v.covered ? std::string(1, 'L') : id + ".";
    render.index = beginSearchEntry(site.search, roomPageName(room, pageNumber) + (!v.covered ? "" : "#" + id),
                                    std::string(kTextRooms) + " " + room.name + (v.day ? " " + visitDate(v) : ""),
                                    "room", visitDate(v).c_str());
  }

  void endSection() {
    if (!sectionOpen) return;
    sectionOpen = false;
    endText(render);
    endSearchEntry(site.search);
    outWrite(page, "</pre></section>\n");
  }
};

// The first pass: the sections and the pages they begin on.
bool planRoom(Site& site, RoomSummary& room) {
  Pager pager;
  return readRoom(site, room.file, [&](const RoomLine& line) {
    pager.next(line.len, line.text[line.len - 1] == '\n');
    room.size += line.len;
    if (!line.opens) return;
    RoomVisit v;
    v.page = pager.page;
    if (line.visit) {
      v.covered = true;
      const StampTime& t = line.visit->date;
      if (line.visit->dated) {
        v.day = t.year * 10000 + t.month * 100 + t.day;
        v.second = (t.hour * 60 + t.minute) * 60 + t.second;
      }
      v.fresh = pieceIsNew(site.news, site.since, line.visit, nullptr);
    } else {
      ++room.uncovered;
    }
    room.visits.push_back(v);
  });
}

bool writeRoom(Site& site, RoomSummary& room, OutFile& page) {
  RoomWriter w{site, room, page, {}};
  w.render.table = &site.sjis;
  Pager pager;
  w.openPage();
  readRoom(site, room.file, [&](const RoomLine& line) {
    if (page.fd < 0) return;
    bool breaks = pager.next(line.len, line.text[line.len - 1] == '\n');
    bool opens = line.opens && size_t(w.section + 1) < room.visits.size();
    if (breaks) {
      SgrColours colours = w.render.wanted;  // a section goes on in them
      w.endSection();
      w.closePage(true);
      w.openPage();
      if (w.section >= 0 && !opens) {
        ++w.sectionParts;
        w.beginSection();
        w.render.wanted = colours;
      }
    }
    if (opens) {
      w.endSection();
      ++w.section;
      w.sectionParts = 1;
      w.beginSection();
    }
    if (w.section >= 0) renderText(w.render, line.text, line.len);
  });
  w.endSection();
  if (page.fd >= 0) w.closePage(false);
  room.pages = w.pageNumber;
  reportUndecodable(site, room.file, w.render.undecodable);
  return site.failure.empty();
}
}  // namespace

std::string visitDate(const RoomVisit& v) {
  if (!v.day) return "";
  char text[20];
  formatStampTime(dayTime(v.day, v.second), text);
  return text;
}

std::string roomPageName(const RoomSummary& room, int number) {
  if (number == 1) return room.page;
  return room.page.substr(0, room.page.size() - 5) + "-" + std::to_string(number) + ".html";
}

std::string roomSectionId(const RoomSummary& room, size_t section) {
  return "v" + std::to_string(long(section) + 1 - room.uncovered);
}

bool exportRooms(Site& site, const Collection& collection, std::vector<RoomSummary>& rooms) {
  auto page = std::make_unique<OutFile>();
  for (const std::string& file : collection.rooms) {
    RoomSummary room;
    room.file = file;
    long undecodable = 0;
    room.name = utf8OfSjis(site.sjis, file, undecodable);
    room.page = pageName("room", long(rooms.size() + 1), file, &site.sjis);
    rooms.push_back(room);
    RoomSummary& r = rooms.back();
    if (!planRoom(site, r)) return false;
    r.visits.shrink_to_fit();
    if (!writeRoom(site, r, *page)) return false;
    if (site.news.byRun) {
      for (const RoomVisit& v : r.visits) r.fresh = r.fresh || v.fresh;
    } else {
      r.fresh = changedSince(site.since, file, r.size);
    }
    site.sizes[file] = r.size;
  }
  return true;
}
