// The --html export from start to end: check and prepare DIR, take stock of
// the collection, write each part of the site, and put the new site in
// place only when nothing failed.
#include "export/export_site.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "export/assets.h"
#include "export/board_pages.h"
#include "export/collection.h"
#include "export/day_pages.h"
#include "export/kind_pages.h"
#include "export/mail_thread_page.h"
#include "export/new_page.h"
#include "export/page.h"
#include "export/room_pages.h"
#include "export/site.h"
#include "export/site_days.h"
#include "export/replaced_dir.h"
#include "export/site_texts.h"
#include "export/sjis_decode.h"
#include "export/text_render.h"
#include "store/store.h"
#include "platform/ledger_file.h"
#include "platform/listing.h"
#include "platform/screen.h"

namespace {
// Builds the HTML site in a directory beside DIR. exportSite makes the checks, reads what the last
// export left behind, and reports the outcome; writeSite runs the parts in order of need: the
// kinds, boards and rooms first, then the day, thread, news and index pages that sum them up. The
// parts share one Site, which carries the piece index, calendar, mail threads, search index and
// the failure text. Page steps start only while that text is empty, so one failure skips the pages
// still to come.
constexpr int kExitFailed = 2;
constexpr int kExitNothingCut = 1;

// The buffer holds 19 characters and the closing zero, so a longer form from formatStampTime needs
// it widened.
std::string stampText(const StampTime& t) {
  char text[20];
  formatStampTime(t, text);
  return text;
}

// `html` goes in as it is, so text from the collection must be escaped by the caller. A null `cls`
// leaves the attribute out.
std::string cell(const std::string& html, const char* cls = nullptr) {
  return cls ? "<td class=\"" + std::string(cls) + "\">" + html + "</td>" : "<td>" + html + "</td>";
}

// The kind's own page: its month pages, newest first, and the later pages
// of a month before its earlier ones.
void writeKindPage(Site& site, Kind kind, const KindSummary& summary, OutFile& page) {
  if (!openSiteFile(site, page, std::string(kKindFiles[kind].page) + ".html")) return;
  beginPage(page, kKindFiles[kind].label, "");
  std::string more;
  // Sent mail links to the thread page only when it was threaded; received mail links there each
  // time.
  if (kind == Mails || (kind == SentMails && site.mails.sentThreaded)) more = " · " + pageLink(kMailThreadsPage, std::string(kTextByThread) + " · " + kTextByPerson);
  outWrite(page, "<p>" + htmlEscaped(kKindFiles[kind].file) + " · " + std::to_string(summary.pieces) + kTextPieces +
                     more + "</p>\n<ul class=\"parts\">\n");
  // Sorts positions, not the parts, because the summary is const and a part's position decides
  // between pages of one month. Months 5, 6, 6 at positions 0, 1, 2 come out as 2, 1, 0.
  std::vector<size_t> order(summary.parts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    long ma = summary.parts[a].month, mb = summary.parts[b].month;
    return ma != mb ? ma > mb : a > b;
  });
  for (size_t i : order) {
    const KindPart& part = summary.parts[i];
    // labelHtml is HTML already; escaping it here would show its markup as text.
    outWrite(page, "<li>" + pageLink(part.page, part.labelHtml) + " — " + std::to_string(part.pieces) + kTextPieces +
                       "</li>\n");
  }
  outWrite(page, "</ul>\n");
  endPage(page, "");
  closeSiteFile(site, page);
}

// The search and its filters; the script reads the same names from the
// address, so a search can be linked to.
void writeSearchForm(Site& site, OutFile& page) {
  // The empty value stands for no filter. The other values are the kinds' page names, plus "board"
  // and "room", which have no entry in kKindFiles.
  std::string kinds = std::string("<option value=\"\">") + kTextEveryKind + "</option>";
  for (int k = 0; k < KindCount; ++k)
    kinds += std::string("<option value=\"") + kKindFiles[k].page + "\">" + kKindFiles[k].label + "</option>";
  kinds += std::string("<option value=\"board\">") + kTextBoards + "</option><option value=\"room\">" + kTextRooms +
           "</option>";
  // The count of search files is written into the form, so this runs after writeSite has closed
  // the search index and the count is final.
  outWrite(page, "<form id=\"search\" role=\"search\" data-files=\"" + std::to_string(site.search.files) +
                     "\"><div class=\"ask\"><input type=\"search\" id=\"q\" name=\"q\" placeholder=\"" +
                     kTextSearchHint + "\" aria-label=\"" + kTextSearch + "\"><button type=\"submit\">" + kTextSearch +
                     "</button></div>\n<div class=\"filters\"><label>" + kTextKind + " <select id=\"kind\" name=\"kind\">" +
                     kinds + "</select></label><label>" + kTextHandle +
                     " <input id=\"who\" name=\"who\" size=\"10\"></label><label>" + kTextFrom +
                     " <input type=\"date\" id=\"from\" name=\"from\"></label><label>" + kTextTo +
                     " <input type=\"date\" id=\"to\" name=\"to\"></label><label>" + kTextOrder +
                     " <select id=\"order\" name=\"order\"><option value=\"\">" + kTextSiteOrder +
                     "</option><option value=\"new\">" + kTextNewestFirst + "</option><option value=\"old\">" +
                     kTextOldestFirst + "</option></select></label></div></form>\n"
                     "<p id=\"search-status\"></p>\n<ol id=\"results\"></ol>\n");
}

void writeIndex(Site& site, const Collection& c, const KindSummary (&kinds)[KindCount],
                const std::vector<RoomSummary>& rooms, long fresh, OutFile& page) {
  if (!openSiteFile(site, page, "index.html")) return;
  // Visits as --summary counts them where the index tells them apart; the
  // part of a file it does not cover counts as one.
  long visits = 0, uncovered = 0;
  for (const RoomSummary& r : rooms) {
    visits += long(r.visits.size());
    uncovered += r.uncovered;
  }
  // True once the index told at least one visit apart. With 5 visits, 2 of them uncovered, rooms
  // are counted by visit; with 2 visits, both uncovered, the page lists files without counts.
  bool byVisit = visits > uncovered;
  const KindSummary& telegrams = kinds[Telegrams];
  // Decides on the note below the table that telegrams were counted by line: needed when the index
  // has none of them, or left some lines unsplit.
  bool telegramLines = telegrams.present && (!telegrams.indexed || telegrams.unsplitLines);
  beginPage(page, kTextSiteTitle, "", PageRole::Index);
  // The link is followed by one of three endings: the latest run when news is told by run, nothing
  // when an earlier export is known, or the remark that this is the first export.
  outWrite(page, "<p class=\"news\">" +
                     pageLink(kNewPage, std::string(kTextNewSince) + " " + std::to_string(fresh) + kTextPieces) +
                     (site.news.byRun       ? std::string(" · ") + kTextLatestRunShort
                      : site.since.known ? ""
                                         : std::string(" · ") + kTextFirstExportShort) +
                     "</p>\n");
  writeSearchForm(site, page);

  writeCalendarSection(site.calendar, page);

  // The period over all kinds. Until the first dated kind is met, `first` and `last` hold nothing
  // to compare, which is why `!dated` is tested ahead of the keys below.
  bool dated = false;
  StampTime first, last;
  outWrite(page, std::string("<section id=\"kinds\">\n<div class=\"scroll\"><table>\n<thead><tr><th>") + kTextKind +
                     "</th><th>" + kTextPieces + "</th><th>" + kTextCounted + "</th><th>" + kTextFrom + "</th><th>" +
                     kTextTo + "</th></tr></thead>\n<tbody>\n");
  for (int k = 0; k < KindCount; ++k) {
    const KindSummary& s = kinds[k];
    // A kind that is not present keeps its row but gets no link, since writeSite skips its page.
    std::string name = s.present ? pageLink(std::string(kKindFiles[k].page) + ".html", kKindFiles[k].label)
                                 : std::string(kKindFiles[k].label);
    if ((k == Mails || (k == SentMails && site.mails.sentThreaded)) && s.present)
      name += " · " + pageLink(kMailThreadsPage, kTextByThread);
    // Telegrams are counted as the index split them, and one a line where
    // it does not tell: the file keeps no mark of where an arrived block
    // began, which is what --summary counts.
    long count = s.pieces;
    const char* what = kCountedAs[k];
    if (k == Telegrams) {
      // With 40 telegrams indexed and 3 lines unsplit the count is 43, labelled as partly indexed.
      // With none indexed, 50 lines count as 50 and the usual label stays.
      count = s.indexed ? s.indexed + s.unsplitLines : s.lines;
      what = !s.indexed ? what : s.unsplitLines ? kTextTelegramsPartly : kTextTelegramsIndexed;
    }
    outWrite(page, "<tr data-kind=\"" + std::string(kKindFiles[k].page) + "\">" + cell(name) +
                       cell(std::to_string(count), "n") + cell(what, "what") +
                       cell(s.dated ? stampText(s.first) : "") +
                       cell(s.dated ? stampText(s.last) : "") + "</tr>\n");
    if (s.dated) {
      if (!dated || s.first.key() < first.key()) first = s.first;
      if (!dated || s.last.key() > last.key()) last = s.last;
      dated = true;
    }
  }
  std::string about = kTextCountsNote;
  if (telegramLines) about += kTextTelegramsByLine;
  if (!byVisit && !rooms.empty()) about += kTextRoomsByFile;
  outWrite(page, std::string("</tbody></table></div>\n<p class=\"about\">") + about +
                     "</p>\n<p id=\"period\">" + kTextPeriod + ": " +
                     (dated ? stampText(first) + " – " + stampText(last) : kTextNothing) + "</p>\n</section>\n");

  long notes = 0;
  for (const BoardEntry& b : c.boards) notes += long(b.notes.size());
  outWrite(page, std::string("<section id=\"boards\">\n<h2>") + kTextBoards + " (" + std::to_string(c.boards.size()) +
                     ") · " + kTextNoteFiles + " <span id=\"note-count\">" + std::to_string(notes) +
                     "</span></h2>\n<ul>\n");
  // Stays local: bytes of a board's name that do not decode are not added to site.undecodable from
  // here.
  long undecodable = 0;
  for (const BoardEntry& b : c.boards)
    outWrite(page, "<li>" + pageLink(b.page, htmlEscaped(utf8OfSjis(site.sjis, b.name, undecodable))) + " — " +
                       std::to_string(b.notes.size()) + " " + kTextNotes + "</li>\n");
  std::string heading = std::string(kTextRooms) + " (" + std::to_string(rooms.size()) + kTextRoomFiles;
  if (byVisit) heading += std::string(" · ") + kTextVisits + " " + std::to_string(visits) + kTextTimes;
  outWrite(page, "</ul>\n</section>\n<section id=\"rooms\">\n<h2>" + heading + ")</h2>\n");
  // Shown only when some rooms are counted by visit and others are not; when none are, the note
  // under the kinds table has said so.
  if (byVisit && uncovered)
    outWrite(page, std::string("<p class=\"about\">") + kTextRoomsUncovered + "（" + std::to_string(uncovered) +
                       kTextRoomFiles + "）</p>\n");
  outWrite(page, "<ul>\n");
  for (const RoomSummary& r : rooms)
    outWrite(page, "<li>" + pageLink(r.page, htmlEscaped(r.name)) +
                       (byVisit ? " — " + std::to_string(r.visits.size()) + kTextTimes : std::string()) + "</li>\n");
  outWrite(page, "</ul>\n</section>\n");
  endPage(page, "", PageRole::Index);
  closeSiteFile(site, page);
}

// The piece index is read in two parts, each held only while its files are
// read, so that the records of a large collection are never all in memory.
constexpr unsigned kFirstIndexPart = pieceKindBit(PieceKind::Stamp) | pieceKindBit(PieceKind::Telegram) |
                                     pieceKindBit(PieceKind::Chat) | pieceKindBit(PieceKind::Topic);
// This part stays loaded after the loop over the kinds in writeSite, through exportBoards and
// exportRooms, so the room and note records belong in it.
constexpr unsigned kSecondIndexPart = pieceKindBit(PieceKind::Mail) | pieceKindBit(PieceKind::SentMail) |
                                      pieceKindBit(PieceKind::Room) | pieceKindBit(PieceKind::Note);

// Replaces the part of the index held in `site` with the one for `kinds`. A failed load is
// recorded in the site, not returned, so the caller has to look at site.failure.
void loadIndexPart(Site& site, Collection& c, unsigned kinds) {
  // Emptied before the load, or both parts would be in memory together while the second is read.
  site.index = PieceIndex{};
  if (!loadPieceIndex(*site.store, site.start, kinds, site.index)) {
    siteFailed(site, std::string("cannot read ") + kPieceIndexName);
    return;
  }
  // Only the second part holds note records, so the first is done here.
  if (!(kinds & pieceKindBit(PieceKind::Note))) return;
  // A note has a record for each time it was written to (each response
  // appended): each note keeps its latest, and the rest go at once.
  markNotes(site.index, c);
  // Runs after markNotes, which still needs these records. The first record's kind decides for the
  // whole file; a file without records is kept, and testing for that first keeps [0] in range.
  // erase returns the next position, so only kept files step on with std::next.
  for (auto it = site.index.files.begin(); it != site.index.files.end();)
    it = !it->second.empty() && it->second[0].kind == PieceKind::Note ? site.index.files.erase(it) : std::next(it);
}

// The addressees and subjects are in the mail threads once sent mail is
// read; the rooms' records, read after, have no texts.
void forgetIndexTexts(PieceIndex& index) {
  // The marks' `extras` are reset together with the tables behind them, so none is left pointing
  // at a text that is gone.
  for (auto& [path, marks] : index.files)
    for (PieceMark& m : marks) m.extras = 0;
  index.extras = std::string();
  // Assigning a fresh vector lets go of the old buffer, which clear() would keep.
  index.extrasAt = std::vector<uint32_t>();
}

// Writes the parts in the order they depend on one another and returns true when none recorded a
// failure. `kinds` and `rooms` are filled by the early steps and read by the later ones.
bool writeSite(Site& site, Collection& c) {
  // One file object serves the kind pages, the index and the state file in turn, so each must be
  // closed before the next is opened.
  auto page = std::make_unique<OutFile>();
  KindSummary kinds[KindCount];
  gatherDays(site, c, site.days);
  for (int k = 0; k < KindCount && site.failure.empty(); ++k) {
    // Stands before the test for a missing file on purpose: with no telegrams or mails in the
    // collection, the other kinds, the boards and the rooms still need the part loaded here.
    if (k == Telegrams || k == Mails) loadIndexPart(site, c, k == Telegrams ? kFirstIndexPart : kSecondIndexPart);
    if (c.kindPath[k].empty()) continue;
    if (exportKind(site, Kind(k), c.kindPath[k], kinds[k])) writeKindPage(site, Kind(k), kinds[k], *page);
    if (k == SentMails) forgetIndexTexts(site.index);
  }
  std::vector<RoomSummary> rooms;
  if (site.failure.empty()) exportBoards(site, c);
  if (site.failure.empty()) exportRooms(site, c, rooms);
  // The rooms are the last to read the piece index; a step added below finds it empty.
  site.index = PieceIndex{};
  if (site.failure.empty()) writeDayPages(site, site.calendar, kinds);
  // Threads can exist without a file of received mail, so mails gathered in site.mails are enough
  // for the page.
  if (site.failure.empty() && (kinds[Mails].present || !site.mails.mails.empty()))
    writeMailThreadPage(site, site.mails, kinds);
  // The close comes first in the test so that it runs even after a failure. Its own error is taken
  // over only when nothing failed earlier.
  if (!closeSearchIndex(site.search) && site.failure.empty()) site.failure = site.search.failure;
  // Gives the number of new pieces that the index prints, so the page of new pieces is written
  // ahead of the index. The 0 after a failure is never shown, as writeIndex is then skipped.
  long fresh = site.failure.empty() ? writeNewPage(site, c, rooms, kinds) : 0;
  if (site.failure.empty()) writeIndex(site, c, kinds, rooms, fresh, *page);
  if (site.failure.empty()) writeAssets(site);
  // Written last, once every other part has succeeded. The next export reads it back from DIR
  // through readSinceLast.
  if (site.failure.empty() && openSiteFile(site, *page, kStateFile)) {
    writeSinceState(*page, site.since, site.sizes);
    closeSiteFile(site, *page);
  }
  return site.failure.empty();
}
}  // namespace

// Returns 0 when the site is in place, 1 when there was nothing to export and 2 on failure. Bytes
// that do not decode, a ledger that cannot be read and archives that are not whole only print a
// line.
int exportSite(Store& store, const char* dir) {
  auto site = std::make_unique<Site>();
  if (!loadSjisTable(site->sjis)) {
    errorLine("--html: this system cannot convert Shift-JIS (CP932) to UTF-8");
    return kExitFailed;
  }
  site->start = store.startDirectory();
  site->store = &store;
  // Looked at before DIR is touched: a site of nothing is no site.
  DirEntry target;
  if (!statEntry(dir, target)) target = DirEntry{};
  Collection collection;
  bool listed = scanCollection(store, target.device, target.inode, collection, &site->sjis);
  // Emptiness counts only when the scan succeeded; a directory that could not be listed might look
  // empty too, and is reported further down as a failure.
  if (listed && collectionIsEmpty(collection)) {
    errorLine("--html: nothing was cut in %s, so there is no site to write; cut logs here first",
              site->start.c_str());
    return kExitNothingCut;
  }
  ReplacedDir where;
  std::string why;
  // The building directory is begun only if the check passed, and either call explains itself in
  // `why`. From here on, each failing return abandons that directory first.
  if (!checkReplacedDir(dir, site->start, where, why) || !beginReplacedDir(where, why)) {
    errorLine("--html: %s", why.c_str());
    return kExitFailed;
  }
  site->building = where.building;
  site->search.dir = where.building;
  int ledgerError = 0;
  // Reads the state out of the old site, still in place at DIR, so it has to happen before the
  // swap. A ledger error comes back separately because it does not stop the export.
  if (!readSinceLast(store, where.target + "/" + kStateFile, site->since, ledgerError)) {
    // The reason is turned into text before abandonReplacedDir, whose own calls may change errno.
    std::string why = "cannot read " + where.target + "/" + kStateFile + ": " + std::strerror(errno);
    abandonReplacedDir(where);
    errorLine("--html: %s; nothing was changed in %s", why.c_str(), where.target.c_str());
    return kExitFailed;
  }
  if (ledgerError)
    errorLine("--html: cannot read %s: %s; nothing is marked new", kLedgerName, std::strerror(ledgerError));
  // A site of half an index would tell its pieces apart otherwise than the
  // whole one: like any file of the collection, it is read whole or not at all.
  if (!readNewMarks(store, site->start, site->news)) {
    std::string why = std::string("cannot read ") + kPieceIndexName + ": " + std::strerror(errno);
    abandonReplacedDir(where);
    errorLine("--html: %s; nothing was changed in %s", why.c_str(), where.target.c_str());
    return kExitFailed;
  }
  if (!listed) {
    siteFailed(*site, "cannot read the directory " + collection.unlisted);
  } else if (!collection.unreadable.empty()) {
    // Put back from where the scan stored it, as the calls made since then may have changed errno.
    errno = collection.unreadableError;
    siteFailed(*site, "cannot read " + collection.unreadable);
  } else {
    // The result can be ignored: it says only whether site->failure is empty, which is tested next
    // for all three branches.
    writeSite(*site, collection);
  }
  if (!site->failure.empty()) {
    abandonReplacedDir(where);
    errorLine("--html: %s; nothing was changed in %s", site->failure.c_str(), where.target.c_str());
    return kExitFailed;
  }
  if (!swapReplacedDir(where, why)) {
    abandonReplacedDir(where);
    errorLine("--html: %s", why.c_str());
    return kExitFailed;
  }
  // The swap succeeded, so text in `why` is a warning and the new site stays.
  if (!why.empty()) errorLine("--html: %s", why.c_str());
  if (collection.archivesUnread)
    errorLine("--html: %ld archive(s) are not whole LHA archives; the old note texts in them are not listed",
              collection.archivesUnread);
  if (site->undecodable) errorLine("--html: %ld byte(s) in all shown as U+FFFD", site->undecodable);
  screenPrintf("%s/index.html\n", where.target.c_str());
  screenFlush();
  return 0;
}
