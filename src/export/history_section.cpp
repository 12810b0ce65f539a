// Lines of a diff are rendered one by one, each from a clean state: a
// colour set on a line the diff leaves out must not run into the next
// line shown.
#include "export/history_section.h"

#include <ctime>

#include "export/line_diff.h"
#include "export/page.h"
#include "export/site_texts.h"
#include "export/text_render.h"

namespace {
// Unchanged lines shown on each side of a change.
constexpr size_t kContext = 2;

std::string timeText(int64_t t) {
  if (t <= 0) return kTextUndated;
  time_t when = time_t(t);
  struct tm local;
  char text[32];
  if (!localtime_r(&when, &local) || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local)) return kTextUndated;
  return text;
}

// The date on the version's note line ("Note 12   HANAKO    94/05/12 19:40"),
// which is the one the reader knows the note by; empty when it has none.
std::string noteLineDate(const std::string& text) {
  size_t end = text.find('\n');
  std::string line = text.substr(0, end);
  const size_t n = 14;  // "94/05/12 19:40"
  if (line.size() < n || line.compare(0, 4, "Note") != 0) return "";
  std::string date = line.substr(line.size() - n);
  for (size_t i = 0; i < n; ++i) {
    char c = date[i];
    bool digit = c >= '0' && c <= '9';
    if ((i == 2 || i == 5) ? c != '/' : i == 8 ? c != ' ' : i == 11 ? c != ':' : !digit) return "";
  }
  return date;
}

// When a version was written and when its file was last changed.
std::string datesHtml(const NoteVersion& v) {
  std::string written = noteLineDate(v.text);
  std::string html = "<time>";
  if (!written.empty()) html += std::string(kTextWritten) + " " + written + " · ";
  return html + kTextSaved + " " + timeText(v.modified) + "</time>";
}

void renderLine(TextRender& render, std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  renderText(render, line.data(), line.size());
  endText(render);
}

struct Counts {
  long removed = 0, added = 0;
};

// The changes from `older` to `newer` as a <pre>, with the lines counted.
Counts writeDiff(Site& site, OutFile& page, const std::string& older, const std::string& newer) {
  std::vector<std::string_view> a = splitLines(older), b = splitLines(newer);
  std::vector<DiffLine> diff = diffLines(a, b);
  Counts counts;
  // Which lines are shown: the changed ones and their context.
  std::vector<bool> shown(diff.size(), false);
  for (size_t i = 0; i < diff.size(); ++i) {
    if (diff[i].op == DiffLine::Same) continue;
    ++(diff[i].op == DiffLine::Removed ? counts.removed : counts.added);
    for (size_t j = i >= kContext ? i - kContext : 0; j < diff.size() && j <= i + kContext; ++j) shown[j] = true;
  }
  TextRender render;
  render.table = &site.sjis;
  render.html.file = &page;
  outWrite(page, "<pre class=\"diff\">");
  if (!counts.removed && !counts.added) {
    outWrite(page, "<span class=\"gap\">");
    outWrite(page, kTextNoChange);
    outWrite(page, "</span>\n");
  }
  for (size_t i = 0; i < diff.size();) {
    if (!shown[i]) {
      size_t from = i;
      while (i < diff.size() && !shown[i]) ++i;
      if (counts.removed || counts.added)
        outWrite(page, "<span class=\"gap\">⋯ " + std::to_string(i - from) + kTextSameLines + "</span>\n");
      continue;
    }
    const DiffLine& d = diff[i++];
    const char* open = d.op == DiffLine::Removed ? "<del>- " : d.op == DiffLine::Added ? "<ins>+ " : "<span class=\"ctx\">  ";
    const char* close = d.op == DiffLine::Removed ? "</del>\n" : d.op == DiffLine::Added ? "</ins>\n" : "</span>\n";
    outWrite(page, open);
    renderLine(render, d.op == DiffLine::Added ? b[d.newer] : a[d.older]);
    outWrite(page, close);
  }
  outWrite(page, "</pre>\n");
  return counts;
}
}  // namespace

std::string versionNameHtml(const Site& site, const NoteVersion& v) {
  if (v.source == NoteVersion::Current) return kTextCurrentVersion;
  long undecodable = 0;
  return htmlEscaped((v.source == NoteVersion::Kept ? kTextKeptAs : kTextArchivedIn) +
                     utf8OfSjis(site.sjis, v.name, undecodable));
}

long writeHistorySection(Site& site, OutFile& page, const std::vector<NoteVersion>& versions,
                         const std::string& link, const std::string& labelText) {
  outWrite(page, std::string("<section id=\"history\">\n<h2>") + kTextHistory + "（" +
                     std::to_string(versions.size()) + kTextVersions + "）</h2>\n<ol class=\"versions\">\n");
  for (size_t i = 0; i < versions.size(); ++i)
    outWrite(page, "<li>" + pageLink("#v" + std::to_string(i + 1), versionNameHtml(site, versions[i])) + " " +
                       datesHtml(versions[i]) + "</li>\n");
  outWrite(page, "</ol>\n");
  long undecodable = 0;
  for (size_t i = 1; i < versions.size(); ++i) {
    const NoteVersion& v = versions[i];
    std::string id = "v";  // appended: g++ 12 warns wrongly about a joined temporary
    id += std::to_string(i + 1);
    std::string name = versionNameHtml(site, v);
    outWrite(page, "<section id=\"" + id + "\" class=\"version\">\n<h3>" + name + " " + datesHtml(v) +
                       "</h3>\n<p class=\"change\">" + kTextChangesTo +
                       pageLink("#v" + std::to_string(i), versionNameHtml(site, versions[i - 1])) + "</p>\n");
    Counts c = writeDiff(site, page, v.text, versions[i - 1].text);
    outWrite(page, "<p class=\"counts\"><del>−" + std::to_string(c.removed) + "</del> <ins>+" +
                       std::to_string(c.added) + "</ins> " + kTextLines + "</p>\n<details><summary>" +
                       kTextWholeText + "</summary><pre>");
    TextRender render;
    render.table = &site.sjis;
    render.html.file = &page;
    render.lineIds = id + ".";
    long counted = 0;
    render.index = beginSearchEntry(site.search, link + "#" + id,
                                    labelText + " " + utf8OfSjis(site.sjis, v.name, counted), "board", "");
    renderText(render, v.text.data(), v.text.size());
    endText(render);
    endSearchEntry(site.search);
    undecodable += render.undecodable;
    outWrite(page, "</pre></details>\n</section>\n");
  }
  outWrite(page, "</section>\n");
  return undecodable;
}
