// Room files are read straight through into pages, a new page at the first
// line end past the size limit, each linked to its neighbours and given a
// search entry of its own.
#include "export/room_pages.h"

#include <cerrno>
#include <memory>

#include "export/page.h"
#include "export/safe_name.h"
#include "export/site_texts.h"
#include "export/text_render.h"
#include "store/store.h"
#include "store/text_files.h"

namespace {
constexpr uint64_t kPageBytes = 1u << 20;

std::string roomPage(const RoomSummary& room, int number) {
  if (number == 1) return room.page;
  return room.page.substr(0, room.page.size() - 5) + "-" + std::to_string(number) + ".html";
}

void beginRoomPage(Site& site, OutFile& page, RoomSummary& room, TextRender& render) {
  ++room.pages;
  std::string name = roomPage(room, room.pages);
  if (!openSiteFile(site, page, name)) return;
  std::string title = std::string(kTextRooms) + " " + htmlEscaped(room.name);
  if (room.pages > 1) title += " (" + std::to_string(room.pages) + ")";
  beginPage(page, title, pageLink("index.html#rooms", kTextRooms));
  outWrite(page, "<pre>");
  render.html.file = &page;
  render.lineIds.assign(1, 'L');  // not = "L": g++ 12 warns wrongly about that here
  render.index = beginSearchEntry(site.search, name, std::string(kTextRooms) + " " + room.name, "room", "");
}

void endRoomPage(Site& site, OutFile& page, RoomSummary& room, TextRender& render, bool more) {
  endText(render);
  endSearchEntry(site.search);
  outWrite(page, "</pre>\n");
  std::string nav;
  if (room.pages > 1) nav = pageLink(roomPage(room, room.pages - 1), kTextPrevious);
  if (more) nav += (nav.empty() ? "" : " · ") + pageLink(roomPage(room, room.pages + 1), kTextNext);
  endPage(page, nav);
  closeSiteFile(site, page);
}

bool exportRoom(Site& site, RoomSummary& room, OutFile& page) {
  TextReader input;
  if (!openForRead(*site.store, input, (site.start + "/" + room.file).c_str())) {
    siteFailed(site, "cannot read " + room.file);
    return false;
  }
  TextRender render;
  render.table = &site.sjis;
  beginRoomPage(site, page, room, render);
  char line[4096];
  bool atLineStart = true;
  for (int n; site.failure.empty() && (n = readLine(input, line, sizeof line)) > 0;) {
    if (atLineStart && outSize(page) >= kPageBytes) {
      endRoomPage(site, page, room, render, true);
      beginRoomPage(site, page, room, render);
    }
    renderText(render, line, size_t(n));
    room.size += uint64_t(n);
    atLineStart = line[n - 1] == '\n';
  }
  if (page.fd >= 0) endRoomPage(site, page, room, render, false);
  bool failed = input.failed;
  int error = input.error;
  closeFile(input);
  errno = error;
  if (failed) siteFailed(site, "cannot read " + room.file);
  reportUndecodable(site, room.file, render.undecodable);
  return site.failure.empty();
}
}  // namespace

bool exportRooms(Site& site, const Collection& collection, std::vector<RoomSummary>& rooms) {
  auto page = std::make_unique<OutFile>();
  for (const std::string& file : collection.rooms) {
    RoomSummary room;
    room.file = file;
    long undecodable = 0;
    room.name = utf8OfSjis(site.sjis, file, undecodable);
    room.page = pageName("room", long(rooms.size() + 1), file, &site.sjis);
    rooms.push_back(room);
    if (!exportRoom(site, rooms.back(), *page)) return false;
    RoomSummary& done = rooms.back();
    done.fresh = changedSince(site.since, file, done.size);
    site.sizes[file] = done.size;
  }
  return true;
}
