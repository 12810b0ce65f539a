// The boards' part of the site. Each note's page is written first, so that
// its title is known when the board's list of notes follows; note texts and
// kept copies go into the search index as they pass.
#include "export/board_pages.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "export/history_section.h"
#include "export/note_history.h"
#include "export/page.h"
#include "export/site_days.h"
#include "export/site_texts.h"
#include "export/text_render.h"
#include "store/store.h"
#include "store/text_files.h"

namespace {
// The title line is looked for among a note's first lines.
constexpr int kHeadLines = 4;
const char kTitle[] = "Title:";

std::string boardNameHtml(const Site& site, const BoardEntry& board, long& undecodable) {
  return htmlEscaped(utf8OfSjis(site.sjis, board.name, undecodable));
}

// Gives the title with its line end still on, which the caller drops. "Title:  Hello\n" is
// searched from index 6, the first byte that is no blank is at 8, and "Hello\n" comes back.
// Without a title line the first line serves, and an empty file gives an empty title.
std::string titleOf(const std::string (&head)[kHeadLines], int count) {
  for (int i = 0; i < count; ++i)
    if (head[i].compare(0, sizeof kTitle - 1, kTitle) == 0) {
      size_t from = head[i].find_first_not_of(' ', sizeof kTitle - 1);
      return from == std::string::npos ? "" : head[i].substr(from);
    }
  return count > 0 ? head[0] : "";
}

void dropLineEnd(std::string& line) {
  while (!line.empty() && line.back() == '\n') line.pop_back();
}

// Renders the rest of an open file, ends its search entry and its text, and
// closes it; a read error is recorded.
void finishText(Site& site, TextReader& input, TextRender& render, OutFile& page, const std::string& path) {
  char line[4096];
  for (int n; (n = readLine(input, line, sizeof line)) > 0;) renderText(render, line, size_t(n));
  endText(render);
  endSearchEntry(site.search);
  bool failed = input.failed;
  int error = input.error;
  closeFile(input);
  outWrite(page, "</pre>\n");
  errno = error;
  if (failed) siteFailed(site, "cannot read " + path);
}

// A file's name, which may hold Shift-JIS, for a page.
std::string nameHtml(const Site& site, const std::string& name) {
  long undecodable = 0;
  return htmlEscaped(utf8OfSjis(site.sjis, name, undecodable));
}

// What the board's list says of a note's older versions: a link to its
// history, and where they are.
std::string olderHtml(const Site& site, const NoteEntry& note) {
  if (note.keptCopies.empty() && note.archives.empty()) return "";
  std::string html = "<a class=\"hist\" href=\"" + note.page + "#history\">" + kTextHistory + " " +
                     std::to_string(note.versions) + kTextVersions + "</a>";
  for (const std::string& a : note.archives) html += "、" + (kTextArchivedIn + nameHtml(site, a));
  for (const std::string& k : note.keptCopies) html += "、" + (kTextKeptAs + nameHtml(site, k));
  return html;
}

}  // namespace

void markNotes(const PieceIndex& index, Collection& collection) {
  for (BoardEntry& board : collection.boards)
    for (NoteEntry& note : board.notes) {
      const std::vector<PieceMark>* marks = marksOf(index, board.path(note.file));
      if (marks)
        for (const PieceMark& m : *marks) {
          PieceMarkFields f = markFields(index, m);
          if (f.kind != PieceKind::Note || !f.dated) continue;
          if (note.cut && (f.run < note.cutRun || (f.run == note.cutRun && f.date.key() < note.cutAt.key()))) continue;
          note.cut = true;
          note.cutRun = f.run;
          note.cutAt = f.date;
        }
    }
}

namespace {

// The first lines of `text`, for the title.
int headOf(const std::string& text, std::string (&head)[kHeadLines], size_t& rest) {
  int count = 0;
  rest = 0;
  while (count < kHeadLines && rest < text.size()) {
    size_t end = text.find('\n', rest);
    end = end == std::string::npos ? text.size() : end + 1;
    head[count++] = text.substr(rest, end - rest);
    rest = end;
  }
  return count;
}

bool exportNote(Site& site, const BoardEntry& board, NoteEntry& note, const std::string& boardHtml, OutFile& page,
                ArchiveCache& cache) {
  // A note with older versions is read whole, with them, for the history;
  // any other is read as it is shown.
  std::vector<NoteVersion> versions;
  TextReader input;
  std::string path = board.path(note.file);
  std::string head[kHeadLines];
  int count = 0;
  size_t rest = 0;
  if (note.keptCopies.empty() && note.archives.empty()) {
    if (!openForRead(*site.store, input, (site.start + "/" + path).c_str())) {
      siteFailed(site, "cannot read " + path);
      return false;
    }
    char line[4096];
    for (int n; count < kHeadLines && (n = readLine(input, line, sizeof line)) > 0;) head[count++].assign(line, size_t(n));
  } else {
    if (!readNoteVersions(site, board, note, cache, versions)) return false;
    note.versions = versions.size();
    count = headOf(versions[0].text, head, rest);
  }

  // The title is a line of the text and the board's name is counted on the
  // board's page: only the text's own bytes count for the note.
  long counted = 0;
  std::string title = titleOf(head, count);
  dropLineEnd(title);
  std::string plainTitle = utf8OfSjis(site.sjis, title, counted);
  note.titleHtml = htmlEscaped(plainTitle);
  std::string plainName = utf8OfSjis(site.sjis, board.name, counted);
  note.fresh = site.news.byRun ? note.cut && note.cutRun == site.news.run : changedSince(site.since, path, note.size);
  site.sizes[path] = note.size;

  if (!openSiteFile(site, page, note.page)) {
    if (versions.empty()) closeFile(input);
    return false;
  }
  beginPage(page, boardHtml + " " + htmlEscaped(note.number), pageLink(board.page, boardHtml));
  outWrite(page, "<p class=\"title\">" + note.titleHtml + "</p>\n<p class=\"about\">" +
                     (note.fresh ? std::string("<span class=\"new\">") + kTextNew + "</span> " : std::string()) +
                     std::to_string(note.size) + kTextBytes);
  if (note.cut) {
    char when[20];
    formatStampTime(note.cutAt, when);
    outWrite(page, std::string(" · ") + kTextCutFrom + when + " <span class=\"days\">" +
                       dayLinksHtml(site.days, note.cutAt.year * 10000 + note.cutAt.month * 100 + note.cutAt.day) +
                       "</span>");
  }
  if (!versions.empty())
    outWrite(page, " · " + pageLink("#history", std::string(kTextHistory) + " " + std::to_string(versions.size()) +
                                                    kTextVersions));
  outWrite(page, versions.empty() ? "</p>\n<pre>" : "</p>\n<pre id=\"v1\">");

  TextRender render;
  render.table = &site.sjis;
  render.html.file = &page;
  render.lineIds = "L";
  std::string label = std::string(kTextBoards) + " " + plainName + " " + note.number;
  render.index = beginSearchEntry(site.search, note.page, label + " " + plainTitle, "board", "");
  for (int i = 0; i < count; ++i) renderText(render, head[i].data(), head[i].size());
  if (versions.empty()) {
    finishText(site, input, render, page, path);
  } else {
    renderText(render, versions[0].text.data() + rest, versions[0].text.size() - rest);
    endText(render);
    endSearchEntry(site.search);
    outWrite(page, "</pre>\n");
    long older = writeHistorySection(site, page, versions, note.page, label);
    reportUndecodable(site, path + " (" + kTextOlder + ")", older);
  }
  endPage(page, "");
  closeSiteFile(site, page);
  reportUndecodable(site, path, render.undecodable);
  return site.failure.empty();
}

bool exportBoard(Site& site, BoardEntry& board, OutFile& page, ArchiveCache& cache) {
  long undecodable = 0;
  std::string boardHtml = boardNameHtml(site, board, undecodable);
  for (NoteEntry& note : board.notes)
    if (!exportNote(site, board, note, boardHtml, page, cache)) return false;

  if (!openSiteFile(site, page, board.page)) return false;
  beginPage(page, boardHtml, pageLink("index.html#boards", kTextBoards));
  outWrite(page, std::string("<div class=\"scroll\"><table class=\"notes\">\n<thead><tr><th>") + kTextNumber +
                     "</th><th>" + kTextTitle + "</th><th>" + kTextSize + "</th><th>" + kTextOlder +
                     "</th></tr></thead>\n<tbody>\n");
  for (const NoteEntry& note : board.notes) {
    std::string mark = note.fresh ? std::string(" <span class=\"new\">") + kTextNew + "</span>" : "";
    outWrite(page, "<tr><td>" + pageLink(note.page, htmlEscaped(note.number)) + mark + "</td><td>" + note.titleHtml +
                       "</td><td class=\"n\">" + std::to_string(note.size) + "</td><td>" + olderHtml(site, note) +
                       "</td></tr>\n");
  }
  outWrite(page, "</tbody></table></div>\n");
  endPage(page, "");
  closeSiteFile(site, page);
  reportUndecodable(site, board.dir.empty() ? board.prefix : board.dir, undecodable);
  return site.failure.empty();
}
}  // namespace

bool exportBoards(Site& site, Collection& collection) {
  auto page = std::make_unique<OutFile>();
  ArchiveCache cache;
  for (BoardEntry& board : collection.boards)
    if (!exportBoard(site, board, *page, cache)) return false;
  return true;
}
