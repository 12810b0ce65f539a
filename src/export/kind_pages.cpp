// A capture file holds its pieces one after another, each under its stamp;
// the stamps are read back here to cut the file into dated pieces and to
// spread them over month pages that a browser opens quickly.
#include "export/kind_pages.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

#include "export/calendar.h"
#include "export/capture_pieces.h"
#include "export/page.h"
#include "export/site_days.h"
#include "export/site_texts.h"
#include "export/text_render.h"
#include "store/store.h"
#include "store/text_files.h"

namespace {
// A threshold, not a cap: it is tested before a piece or a line is written, so a page ends
// somewhat above 1,048,576 bytes.
constexpr uint64_t kPartBytes = 1u << 20;

struct KindExport {
  KindExport(Site& s, Kind k, KindSummary& out) : site(s), kind(k), summary(out) { render.table = &s.sjis; }
  Site& site;
  Kind kind;
  KindSummary& summary;
  std::unique_ptr<OutFile> part = std::make_unique<OutFile>();
  bool partOpen = false;
  long partMonth = -2;  // year * 12 + month; -1 undated
  // Pages of each month so far: a log cut out of order brings a month back.
  std::map<long, int> monthPages;
  TextRender render;
  bool inPiece = false;
  bool stamped = false;  // a stamp waits for its piece
  int pieceParts = 1;    // pages the open piece is on
  long onCalendar = -1;  // the open piece's place in the calendar; -1 undated
  int pieceLines = 0;    // lines of the open piece so far
  StampTime stamp;
  const PieceMarkFields* mark = nullptr;  // the open piece's mark, where the index covers it
  bool fresh = false;                     // the open piece is new
  bool split = false;                     // the open piece is one the index told apart
  int32_t linksDay = -1;                  // the day `links` lead from
  std::string links;
};

// Undoes the month number: 1994-05 is 1994 * 12 + 4 = 23932, and 23932 / 12 gives 1994, the
// remainder 4 plus 1 gives 05.
std::string monthLabel(long month) {
  if (month < 0) return kTextUndated;
  char text[16];
  std::snprintf(text, sizeof text, "%04ld-%02ld", (month / 12) % 10000, month % 12 + 1);
  return text;
}

std::string kindPageName(Kind kind) { return std::string(kKindFiles[kind].page) + ".html"; }

// The open page is already in `parts`, so n is its number and parts[n - 2] the page before it.
// With `more` the link names page n + 1 before it exists; the caller must open that page next.
void closePart(KindExport& k, bool more) {
  if (!k.partOpen) return;
  size_t n = k.summary.parts.size();
  std::string nav;
  if (n > 1) nav = pageLink(k.summary.parts[n - 2].page, kTextPrevious);
  if (more) {
    std::string next = std::string(kKindFiles[k.kind].page) + "-" + std::to_string(n + 1) + ".html";
    nav += (nav.empty() ? "" : " · ") + pageLink(next, kTextNext);
  }
  outWrite(*k.part, "</div>\n");
  endPage(*k.part, nav);
  closeSiteFile(k.site, *k.part);
  k.partOpen = false;
}

bool openPart(KindExport& k, long month) {
  closePart(k, true);
  KindPart part;
  part.page = std::string(kKindFiles[k.kind].page) + "-" + std::to_string(k.summary.parts.size() + 1) + ".html";
  part.labelHtml = monthLabel(month);
  part.month = month;
  // Counts pages per month, not per run: 1994-05, 1994-06, 1994-05 are labelled "1994-05",
  // "1994-06", "1994-05 (2)".
  int pages = ++k.monthPages[month];
  if (pages > 1) part.labelHtml += " (" + std::to_string(pages) + ")";
  if (!openSiteFile(k.site, *k.part, part.page)) return false;
  k.partOpen = true;
  k.partMonth = month;
  std::string title = std::string(kKindFiles[k.kind].label) + " " + part.labelHtml;
  beginPage(*k.part, title, pageLink(kindPageName(k.kind), kKindFiles[k.kind].label));
  outWrite(*k.part, "<div class=\"pieces\">\n");
  // Added only once the file is open, so a failed page is never listed; its position fixes the
  // next page's number.
  k.summary.parts.push_back(std::move(part));
  return true;
}

// Begins the piece's article on the open page, as its first part or as
// part `continued` when the piece goes on over a further page.
void beginArticle(KindExport& k, int continued) {
  char when[20];
  if (k.stamped) formatStampTime(k.stamp, when);
  std::string date = k.stamped ? when : kTextUndated;
  // Appended, not joined with +: g++ 12 warns wrongly about the latter.
  std::string id = "p";
  id += std::to_string(k.summary.pieces);
  if (continued > 1) {
    id += '-';
    id += std::to_string(continued);
    date += std::string(" ") + kTextContinued;
  }
  KindPart& part = k.summary.parts.back();
  // After the date: new since the last export, and the way to its day.
  std::string marks;
  bool fresh = k.fresh;
  if (fresh) marks = std::string(" <span class=\"new\">") + kTextNew + "</span>";
  if (k.stamped) {
    marks += " <span class=\"days\">";
    int32_t day = k.stamp.year * 10000 + k.stamp.month * 100 + k.stamp.day;
    if (day != k.linksDay) k.links = dayLinksHtml(k.site.days, day);  // a log's pieces share them
    k.linksDay = day;
    marks += k.links;
    marks += "</span>";
  }
  outWrite(*k.part, "<article id=\"" + id + (fresh ? "\" class=\"new" : "") + "\"><h2>" + pageLink("#" + id, date) +
                        marks + "</h2><pre>");
  k.render.html.file = k.part.get();
  k.render.lineIds = id + ".";
  k.render.index = beginSearchEntry(k.site.search, part.page + "#" + id,
                                    std::string(kKindFiles[k.kind].label) + " " + date, kKindFiles[k.kind].page,
                                    k.stamped ? when : "");
}

void endArticle(KindExport& k) {
  endText(k.render);
  outWrite(*k.part, "</pre></article>\n");
  endSearchEntry(k.site.search);
}

bool openPiece(KindExport& k) {
  k.fresh = pieceIsNew(k.site.news, k.site.since, k.mark, k.stamped ? &k.stamp : nullptr);
  k.split = k.mark != nullptr;
  if (k.split && k.kind != Telegrams) ++k.summary.indexed;
  long month = k.stamped ? long(k.stamp.year) * 12 + (k.stamp.month - 1) : -1;
  if (!k.partOpen || month != k.partMonth || outSize(*k.part) >= kPartBytes)
    if (!openPart(k, month)) return false;
  ++k.summary.parts.back().pieces;
  ++k.summary.pieces;
  if (k.stamped) {
    if (!k.summary.dated || k.stamp.key() < k.summary.first.key()) k.summary.first = k.stamp;
    if (!k.summary.dated || k.stamp.key() > k.summary.last.key()) k.summary.last = k.stamp;
    k.summary.dated = true;
    CalendarPiece piece;
    piece.day = k.stamp.year * 10000 + k.stamp.month * 100 + k.stamp.day;
    piece.second = (k.stamp.hour * 60 + k.stamp.minute) * 60 + k.stamp.second;
    piece.kind = uint8_t(k.kind);
    piece.part = int32_t(k.summary.parts.size() - 1);
    piece.piece = int32_t(k.summary.pieces);
    piece.fresh = k.fresh;
    k.onCalendar = long(k.site.calendar.pieces.size());
    k.site.calendar.pieces.push_back(piece);
  } else {
    k.onCalendar = -1;
  }
  if (k.kind == Mails) {
    beginMail(k.site.mails, int32_t(k.summary.parts.size() - 1), int32_t(k.summary.pieces),
              k.stamped ? &k.stamp : nullptr);
  } else if (k.kind == SentMails && k.mark && (!k.mark->to.empty() || !k.mark->subject.empty())) {
    addSentMail(k.site.mails, int32_t(k.summary.parts.size() - 1), int32_t(k.summary.pieces),
                k.stamped ? &k.stamp : nullptr, std::string(k.mark->to), std::string(k.mark->subject));
  }
  k.inPiece = true;
  k.pieceParts = 1;
  k.pieceLines = 0;
  beginArticle(k, 1);
  return true;
}

// A piece larger than a page (all the telegrams of one long log) goes on
// over further pages, cut at a line end.
bool continuePiece(KindExport& k) {
  SgrColours colours = k.render.wanted;  // the piece goes on in them
  endArticle(k);
  if (!openPart(k, k.partMonth)) return false;
  beginArticle(k, ++k.pieceParts);
  k.render.wanted = colours;
  return true;
}

void closePiece(KindExport& k) {
  if (!k.inPiece) return;
  endArticle(k);
  k.inPiece = false;
}
}  // namespace

bool exportKind(Site& site, Kind kind, const std::string& fileName, KindSummary& summary) {
  summary.present = true;
  auto pieces = std::make_unique<CapturePieces>();
  CapturePieces& p = *pieces;
  if (!openPieces(*site.store, site.start, p, fileName, &site.index, pieceKindsOf(kind))) {
    siteFailed(site, "cannot read " + fileName);
    return false;
  }
  KindExport k(site, kind, summary);
  uint64_t lineEnd = 0;         // where on the disk the line before ended
  bool telegramMarked = false;  // the telegram being read is one the index told apart
  while (nextPieceLine(p)) {
    bool opens = p.opensPiece;
    // The telegrams the index tells apart are counted, but a log's telegrams
    // stay the one piece its stamp heads: a new one begins only where a
    // stamp line was passed over.
    if (kind == Telegrams && opens) {
      telegramMarked = p.marked && p.mark.kind == PieceKind::Telegram;
      if (telegramMarked) ++summary.indexed;
      opens = p.piece == 1 || p.lineOffset != lineEnd;
    }
    lineEnd = readOffset(p.input);
    if (opens) {
      closePiece(k);
      k.stamped = p.stamped;
      k.stamp = p.stamp;
      k.mark = p.marked ? &p.mark : nullptr;
      if (!openPiece(k)) break;
    } else if (!p.continues && outSize(*k.part) >= kPartBytes && !continuePiece(k)) {
      break;
    }
    renderText(k.render, p.line, p.len);
    bool endsLine = p.line[p.len - 1] == '\n';
    if (endsLine) {
      ++summary.lines;
      if (kind == Telegrams ? !telegramMarked : !k.split) ++summary.unsplitLines;
    }
    if (k.onCalendar >= 0) addBytes(k.site.calendar.pieces[size_t(k.onCalendar)], p.len);
    // A received mail's headers are among its first lines.
    if (k.kind == Mails && k.pieceLines++ < 6) readMailHeader(k.site.mails, p.line, p.len);
  }
  closePiece(k);
  closePart(k, false);
  if (!closePieces(p)) siteFailed(site, "cannot read " + fileName);
  reportUndecodable(site, fileName, k.render.undecodable);
  return site.failure.empty();
}
