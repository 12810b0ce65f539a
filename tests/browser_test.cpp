// The site as a reader sees it: exported collections opened in a real
// browser, headless Chromium, from the file system. Each test reads the DOM
// after the page's scripts ran (--dump-dom); the screenshot test leaves PNGs
// under build/browser/ for a reviewer to look at.
//
// Without Chromium the tests are skipped, unless SNIPWELL_BROWSER_TESTS=1
// (scripts/test sets it) makes its absence a failure.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "export_cases.h"
#include "support/png_pixels.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {
// A path in SNIPWELL_CHROMIUM is taken as it is, without a look at the disk, and wins over PATH.
// An empty result means no browser was found, and an empty SNIPWELL_CHROMIUM counts as that too.
std::string findChromium() {
  if (const char* given = std::getenv("SNIPWELL_CHROMIUM")) return given;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  // With "<=" an empty last part is still visited. For "/a:/b", 5 characters long, `at` goes 0, 3
  // and then 6, which ends the loop. An empty part yields the bare program name, looked up in the
  // current directory.
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    for (const char* name : {"chromium", "chromium-browser"}) {
      fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    at = end + 1;
  }
  return "";
}

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, so inside a
// helper they would leave the helper and the test would go on without a browser. FAIL returns
// first, so a required browser that is missing is not turned into a skip.
#define NEED_CHROMIUM()                                                                     \
  do {                                                                                      \
    if (findChromium().empty()) {                                                           \
      const char* required = std::getenv("SNIPWELL_BROWSER_TESTS");                         \
      if (required && std::string(required) == "1") FAIL() << "chromium is not installed"; \
      GTEST_SKIP() << "chromium is not installed (scripts/setup installs it)";              \
    }                                                                                       \
  } while (0)

// Nothing can be escaped within single quotes, so a quote in the text closes them, adds an escaped
// quote and opens them again: it's becomes 'it'\''s'.
std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs headless Chromium on `url` with `what` (--dump-dom, --screenshot=...)
// in a profile of its own, for at most a minute; returns what it printed.
std::string chromium(const Sandbox& box, const std::string& url, const std::string& what,
                     const std::string& size = "1000,900") {
  // The profile lies in the sandbox under a fixed name, so the pages one test opens share it and
  // different sandboxes do not.
  std::string profile = box.path(".browser-profile");
  // `what` goes into the command unquoted so that it can carry several options; a caller that puts
  // a path in it must quote the path itself. `url` is quoted here because of its "?", "&" and "#".
  // The virtual time budget lets timers in a page run before the dump, which the probe pages with
  // their 500 ms wait depend on. After 60 seconds timeout ends the browser, 5 seconds later by
  // force, and its exit status then fails the check below.
  std::string command = "timeout -k 5 60 " + shellQuoted(findChromium()) +
                        " --headless --no-sandbox --disable-gpu --no-first-run --disable-extensions"
                        " --disable-background-networking --disable-sync --mute-audio --disable-dev-shm-usage"
                        " --user-data-dir=" + shellQuoted(profile) + " --window-size=" + size +
                        " --virtual-time-budget=10000 " + what + " " + shellQuoted(url) + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[65536];
    // The output is read to its end before pclose, which waits for the command; a browser still
    // writing into a full pipe would otherwise not finish normally.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = pclose(p);
    // EXPECT and not ASSERT, as ASSERT can only be used in functions that return nothing. The
    // output read so far is returned even when the check fails.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  }
  return out;
}

// `query` is appended as it stands, so it brings its own "?" or "#" and must already be
// percent-encoded. The check for the closing tag tells a dump that broke off from a page that
// lacks what a test looks for.
std::string dom(const Sandbox& box, const std::string& page, const std::string& query = "") {
  std::string d = chromium(box, "file://" + box.path(page) + query, "--dump-dom");
  EXPECT_NE(d.find("</html>"), std::string::npos) << page << query;
  return d;
}

// The loop variable is unsigned because bytes above 7F would otherwise be negative, which isalnum
// does not accept and "%02X" would print too long. オ, three bytes in UTF-8, becomes %E3%82%AA. The
// digits are upper case because searchResults compares them with the links the page wrote.
std::string percentEncoded(const std::string& s) {
  std::string out;
  char hex[4];
  for (unsigned char c : s) {
    std::snprintf(hex, sizeof hex, "%%%02X", c);
    out += (std::isalnum(c) ? std::string(1, char(c)) : std::string(hex));
  }
  return out;
}

// The links the search lists, in order, without the words they mark.
// `filters`: more of the address ("&kind=chat").
std::vector<std::string> searchResults(const Sandbox& box, const std::string& site, const std::string& words,
                                       const std::string& filters = "") {
  std::string d = dom(box, site + "/index.html", "?q=" + percentEncoded(words) + filters);
  std::vector<std::string> links;
  size_t list = d.find("<ol id=\"results\"");
  EXPECT_NE(list, std::string::npos);
  // EXPECT does not leave the function, and substr from npos would throw, so the missing list is
  // handled here.
  if (list == std::string::npos) return links;
  // Only the list itself is searched; links elsewhere on the index page do not count as results.
  std::string results = d.substr(list, d.find("</ol>", list) - list);
  const std::regex href("<li><a href=\"([^\"]*)\">");
  for (std::sregex_iterator it(results.begin(), results.end(), href), end; it != end; ++it) {
    std::string link = (*it)[1];
    EXPECT_NE(link.find("?hl=" + percentEncoded(words)), std::string::npos) << link;
    // The part from "?" up to "#" is dropped after it was checked: "chat-1.html?hl=Needle#p1.301"
    // is returned as "chat-1.html#p1.301".
    size_t query = link.find('?'), hash = link.find('#');
    links.push_back(link.substr(0, query) + (hash == std::string::npos ? "" : link.substr(hash)));
  }
  return links;
}

std::string utf8OfShiftJis(const std::string& bytes) {
  // Three times the input is enough room: a half-width katakana of one byte grows to three in
  // UTF-8, and a character of two bytes needs no more than three. iconv moves `o` and lowers
  // `outLeft`, so the size minus what is left is the length written. It stops at bytes it cannot
  // convert, and the shortened text then fails the caller's comparison.
  std::string out(bytes.size() * 3, '\0');
  iconv_t cd = iconv_open("UTF-8", "CP932");
  char* in = const_cast<char*>(bytes.data());
  size_t inLeft = bytes.size(), outLeft = out.size();
  char* o = out.data();
  iconv(cd, &in, &inLeft, &o, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// A screenshot of `url` at `size`, decoded.
PngPixels screenshot(const Sandbox& box, const std::string& url, const std::string& size = "1000,700") {
  std::string png = box.path(".shot.png");
  // A picture from an earlier call has the same name. Removing it first makes sure that a browser
  // that wrote nothing is not judged by the old one. The new file stays in the sandbox, where a
  // test can copy it from.
  fs::remove(png);
  chromium(box, url, "--screenshot=" + shellQuoted(png), size);
  std::ifstream in(png, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  PngPixels pixels;
  EXPECT_TRUE(decodePng(bytes.str(), pixels)) << url;
  return pixels;
}

// Googletest makes a new fixture object for every test, so each test has a sandbox of its own and
// can create files with the same names as another.
class Browser : public ::testing::Test {
 protected:
  // An ASSERT that fails in here leaves only this method. The test is marked as failed but carries
  // on with its next statement.
  void exportSample() {
    ASSERT_EQ(cutSample(box_).code, 0);
    RunResult r = box_.run({"--html", "site"});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  Sandbox box_;
};
}  // namespace

TEST_F(Browser, TheIndexCountsWhatSummaryCountedOrSaysWhatItCounts) {
  NEED_CHROMIUM();
  // The numbers of the command's own summary are the reference: the page is compared with this
  // output and not with constants, apart from the telegrams, where both are also pinned to 4.
  RunResult cut = cutSample(box_, {"-t", "-h", "--summary"});
  ASSERT_EQ(cut.code, 0);
  // -1 stands for a count not found. The EXPECT has already failed by then, so two missing counts
  // that agree do not pass.
  auto summary = [&](const std::string& what) {
    std::smatch m;
    EXPECT_TRUE(std::regex_search(cut.out, m, std::regex(what + " +([0-9]+)"))) << what << cut.out;
    return m.empty() ? -1 : std::stoi(m[1]);
  };
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string d = dom(box_, "site/index.html");
  // Looks the row up by its data-kind and not by its visible label. `counted` receives the text of
  // the last cell, which says what the number counts; for telegrams it changes with the presence
  // of the piece index.
  auto row = [&](const char* kind, std::string* counted = nullptr) {
    std::regex r(std::string("<tr data-kind=\"") + kind + "\"><td>.*?</td><td class=\"n\">([0-9]+)</td><td class=\"what\">([^<]*)</td>");
    std::smatch m;
    EXPECT_TRUE(std::regex_search(d, m, r)) << kind;
    if (counted && !m.empty()) *counted = m[2];
    return m.empty() ? -1 : std::stoi(m[1]);
  };
  EXPECT_EQ(row("chat"), summary("chat rooms"));
  EXPECT_EQ(row("topics"), summary("topics"));
  EXPECT_EQ(row("mail"), summary("mail"));
  EXPECT_EQ(row("sendmail"), summary("sent mail"));
  // Telegrams as --summary counted them, a block of arrived ones as one:
  // the piece index tells where each began.
  std::string counted;
  EXPECT_EQ(row("telegram", &counted), 4);
  EXPECT_EQ(summary("telegrams"), 4);
  EXPECT_EQ(counted, "電報（届いたひとまとまりで 1 通、送った 1 通で 1 通）");
  // The page mentions the different way of counting only when its number can differ from the
  // summary's. With the index both are 4, so the remark must be missing here, and it must appear
  // once the index is gone.
  EXPECT_EQ(d.find("--summary は届いた電報をひとまとまりで 1 と数える"), std::string::npos);
  EXPECT_NE(d.find("ノートのファイル <span id=\"note-count\">5</span>"), std::string::npos);
  EXPECT_NE(d.find("期間: 1994-05-14 22:08:12 – 1994-05-14 22:08:12"), std::string::npos);
  EXPECT_EQ(summary("room visits"), 3);
  EXPECT_NE(d.find("<h2>トークルーム (2 ファイル · 入室 3 回)</h2>"), std::string::npos);
  EXPECT_NE(d.find("<a href=\"room-2-room12.log.html\">room12.log</a> — 2 回"), std::string::npos);
  // Cut before there was an index: telegram records, one a line (the five
  // lines of telegram.log), and room files; the page says what it counts.
  std::filesystem::remove(box_.path(".snipwell-pieces"));
  // The second export goes into the same directory, so the page read next must have replaced the
  // one checked above.
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  d = dom(box_, "site/index.html");
  // Without the index each line of telegram.log counts as one, so the same telegrams that made 4
  // now make 5.
  EXPECT_EQ(row("telegram", &counted), 5);
  EXPECT_EQ(counted, "電報の記録（送った 1 通、届いた 1 通が 1 行）");
  EXPECT_NE(d.find("--summary は届いた電報をひとまとまりで 1 と数える"), std::string::npos);
  EXPECT_NE(d.find("トークルームは部屋のファイルの数で、--summary は入室の回数です。"), std::string::npos);
  EXPECT_NE(d.find("<h2>トークルーム (2 ファイル)</h2>"), std::string::npos);
}

TEST_F(Browser, ANotePageShowsTheNoteAsUtf8) {
  NEED_CHROMIUM();
  exportSample();
  std::string d = dom(box_, "site/note-2-NEWS.005.html");
  std::string note = box_.read("SAMPLE/NEWS.005");
  // The note file ends its lines with CR and LF, while the dumped page has LF alone, so the CRs go
  // before the two are compared.
  std::string text;
  for (char c : note)
    if (c != '\r') text += c;
  std::string expected = utf8OfShiftJis(text);
  // Guards the expectation itself: had the conversion stopped early, the comparison below would
  // say little about Japanese text.
  ASSERT_NE(expected.find("ようこそ"), std::string::npos);
  // The page wraps its lines in elements with ids for the search to link to. They are taken out so
  // that the whole note can be compared as one text.
  EXPECT_NE(withoutLineIds(d).find("<pre>" + expected + "</pre>"), std::string::npos) << d;
  EXPECT_NE(d.find("<title>SAMPLE.NEWS 005</title>"), std::string::npos);
  EXPECT_NE(d.find("<meta charset=\"utf-8\">"), std::string::npos);
}

TEST_F(Browser, SearchListsExactlyThePiecesThatHoldTheWords) {
  NEED_CHROMIUM();
  exportSample();
  struct {
    const char* words;
    std::vector<std::string> links;
  } cases[] = {
      // In the chat, the received mail and the changed note 12, nowhere else.
      // Each links to the line the word is on.
      // The changed note's archived text too, on its own anchor.
      {"オフ会", {"chat-1.html#p1.5", "mail-1.html#p1.4", "note-2-NEWS.012.html#L3", "note-2-NEWS.012.html#v2.3"}},
      // Every word must be there: only note 12 says both.
      {"オフ会 七時", {"note-2-NEWS.012.html#L3"}},
      // Full-width and half-width forms and letter case are alike.
      // Each room visit is found on its own anchor.
      {"ｋｅｎｊｉ　さん",
       {"chat-1.html#p1.1", "mail-1.html#p1.5", "room-1-room7.log.html#v1.2", "room-2-room12.log.html#v1.1",
        "room-2-room12.log.html#v2.1"}},
      {"チェス", {"note-1-CHESS.009.html#L3"}},
      {"存在しない言葉", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(searchResults(box_, "site", c.words), c.links) << c.words;
}

TEST_F(Browser, AResultShowsTheTextAroundTheWordFound) {
  NEED_CHROMIUM();
  // Half-width katakana is one character fewer once normalised: the text
  // shown must still be the one around the word.
  std::string lines;
  // Each line holds two voiced marks, in ﾊﾞ and ﾃﾞ, that merge with the letter before them when
  // normalised. After 50 lines the normalised text is 100 characters shorter, so a position taken
  // from it and used in the original would show the wrong place.
  for (int i = 0; i < 50; ++i) lines += sj("[A] ｺﾝﾊﾞﾝﾊ ｷｮｳﾊ ｻﾑｲﾃﾞｽﾈ") + "\n";
  box_.write("room1.log", dos(lines + "[B] the needle is here\n"));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string d = dom(box_, "site/index.html", "?q=needle");
  size_t list = d.find("<ol id=\"results\" data-count=\"1\">");
  ASSERT_NE(list, std::string::npos) << d;
  // The search starts at the list, so the words cannot be found in an earlier part of the page.
  EXPECT_NE(d.find("[B] the <mark>needle</mark> is here", list), std::string::npos) << d.substr(list);
}

TEST_F(Browser, FiltersNarrowTheResultsToKindHandleAndDates) {
  NEED_CHROMIUM();
  // Three stamps make three pieces. Their numbers run on from one month's page to the next, which
  // is why the June piece is p3 although it is the first on chat-2.html.
  box_.write("chat.log", dos(stampLine(1994, 5, 1) + "[HANAKO] shogi?\n" + stampLine(1994, 5, 20) +
                             "[JIRO] shogi now\n[HANAKO] ok\n" + stampLine(1994, 6, 3) + "[JIRO] shogi again\n"));
  // The stamp line does not count as a line of the piece. The empty line is 1, Sender 2, Date 3
  // and Subject 4, hence the anchor "#p1.4" for the only line with the word.
  box_.write("mail.log", dos(stampLine(1994, 5, 10) + "\nSender : HANAKO   (x)\nDate   : 94/05/10 20:00\n"
                             "Subject: shogi\nsee you\n"));
  box_.write("telegram.log", dos(stampLine(1994, 5, 20) + "JIRO      94/05/20 21:58   shogi at nine\n"));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  const std::string tele = "telegram-1.html#p1.1", may1 = "chat-1.html#p1.1", may20 = "chat-1.html#p2.1",
                    june = "chat-2.html#p3.1", mail = "mail-1.html#p1.4";
  // "who" judges the whole piece and not the line found: HANAKO only says "ok" on 20 May, but the
  // piece is listed for her because the word is in it too. With newest first, the telegram and the
  // chat of 20 May have the same date, and the telegram stays in front as in the unfiltered list.
  struct {
    const char* filters;
    std::vector<std::string> links;
  } cases[] = {
      {"", {tele, may1, may20, june, mail}},
      {"&kind=chat", {may1, may20, june}},
      // A handle counts wherever its holder spoke or sent from, in any case.
      {"&who=hanako", {may1, may20, mail}},
      {"&who=JIRO&kind=telegram", {tele}},
      {"&from=1994-05-15&to=1994-05-31", {tele, may20}},
      {"&from=1994-06-01", {june}},
      // Equal dates keep the site's order.
      {"&order=new", {june, tele, may20, mail, may1}},
      {"&order=old&kind=chat", {may1, may20, june}},
  };
  for (const auto& c : cases) EXPECT_EQ(searchResults(box_, "site", "shogi", c.filters), c.links) << c.filters;
}

TEST_F(Browser, AResultOpensOnItsLineWithTheWordsMarked) {
  NEED_CHROMIUM();
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += "[A] line " + std::to_string(i) + "\n";
  box_.write("chat.log", dos(stampLine() + lines + "[B] the needle is here, a needle\n[A] after\n"));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  // The capital N is on purpose: the text has the word in lower case, and the link must still be
  // found and both occurrences marked.
  std::vector<std::string> links = searchResults(box_, "site", "Needle");
  ASSERT_EQ(links, std::vector<std::string>{"chat-1.html#p1.301"});
  std::string d = dom(box_, "site/chat-1.html", "?hl=Needle#p1.301");
  EXPECT_NE(d.find("<span id=\"p1.301\">[B] the <mark>needle</mark> is here, a <mark>needle</mark></span>"),
            std::string::npos);
  // The line is in view, far down the page as it is: a page of the test's
  // own opens the link in a frame and reads where the line is.
  box_.write("probe.html",
             "<!DOCTYPE html><iframe id=\"f\" width=\"1000\" height=\"700\" src=\"site/chat-1.html?hl=Needle#p1.301\">"
             "</iframe><script>document.getElementById('f').onload = function () { setTimeout(function () {"
             "var w = document.getElementById('f').contentWindow;"
             "var r = w.document.getElementById('p1.301').getBoundingClientRect();"
             "document.body.setAttribute('data-seen', [Math.round(w.scrollY), Math.round(r.top), Math.round(r.bottom),"
             " w.innerHeight].join(' ')); }, 500); };</script>");
  // Without this option Chromium treats each file as an origin of its own, and the probe could not
  // look into the frame it opened.
  std::string probe = chromium(box_, "file://" + box_.path("probe.html"), "--allow-file-access-from-files --dump-dom");
  std::smatch seen;
  // The four numbers are the scroll position, the top and bottom of the line, and the window's
  // height. The edges may carry a minus sign, so a line scrolled out at the top still matches here
  // and is reported by the checks below.
  ASSERT_TRUE(std::regex_search(probe, seen, std::regex("data-seen=\"(\\d+) (-?\\d+) (-?\\d+) (\\d+)\""))) << probe;
  EXPECT_GT(std::stol(seen[1]), 3000);  // scrolled down to it
  EXPECT_GE(std::stol(seen[2]), 0);
  // With a top that is not negative and a bottom within the window's height, the whole line is
  // visible and not just its edge.
  EXPECT_LE(std::stol(seen[3]), std::stol(seen[4]));
}

TEST_F(Browser, ReverseVideoShowsAsTheTerminalShowedIt) {
  NEED_CHROMIUM();
  const std::string blank(30, ' ');
  // Escape code 7 reverses the colours, 31 makes the text red and 0 resets both. The lines show
  // reversed blanks, red reversed blanks and red blanks that are not reversed; the last must leave
  // no colour behind, as a blank has no visible stroke.
  box_.write("chat.log", dos(stampLine() + "[A] \x1b[7m" + blank + "\x1b[0m\n[A] \x1b[31;7m" + blank + "\x1b[0m\n" +
                             "[A] \x1b[31m" + blank + "\x1b[0m\n"));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  PngPixels shown = screenshot(box_, "file://" + box_.path("site/chat-1.html"));
  // Blanks in reverse video are a bar of the text's colour; red ones are red,
  // and red blanks that are not reversed show nothing.
  EXPECT_GT(shown.count(0x1b1b1b), 3000);
  // The count is bounded on both sides: too few red pixels mean that the reversed bar is missing,
  // too many that the red blanks without reverse video were filled as well.
  long red = shown.count(0xc62828);
  EXPECT_GT(red, 3000);
  EXPECT_LT(red, 12000);  // one bar, not two
}

TEST_F(Browser, AChangedNoteShowsBothVersionsAndTheLineThatChanged) {
  NEED_CHROMIUM();
  // Both logs share everything but one line, 毎週土曜日 against 毎週日曜日, so the page must mark one line
  // as removed and one as added and leave the rest unmarked.
  const std::string head = "<CLUB.NEWS>\nNote 5    TARO      94/05/10 21:03\n[ BASENOTE ]\nTitle: 練習会\n";
  const std::string tail = "場所は公民館\n時間は七時\n";
  box_.write("A.LOG", dos(sj(head + "毎週土曜日\n" + tail + "-- SCAN COMPLETED --\n")));
  ASSERT_EQ(box_.run({"-h", "A.LOG"}).code, 0);
  // The same board and note number with another text: cutting it moves the earlier version into an
  // archive named after the log's date, here 94-5-14.lzh.
  box_.write("B.LOG", dos(sj(head + "毎週日曜日\n" + tail + "-- SCAN COMPLETED --\n")));
  RunResult cut = box_.run({"-h", "B.LOG"});
  ASSERT_EQ(cut.code, 0) << cut.out;
  ASSERT_TRUE(box_.exists("94-5-14.lzh")) << cut.out;
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string d = dom(box_, "site/note-1-NEWS.005.html");
  // Versions are numbered from the newest: v1 is the current text and v2 the one from the archive.
  EXPECT_NE(d.find("<li><a href=\"#v1\">今の版</a> <time>"), std::string::npos) << d;
  EXPECT_NE(d.find("<li><a href=\"#v2\">書庫 94-5-14.lzh</a> <time>"), std::string::npos);
  // The current text above, the archived one folded out below its changes.
  EXPECT_NE(withoutLineIds(d).find("<pre id=\"v1\">Note 5    TARO      94/05/10 21:03\n[ BASENOTE ]\nTitle: 練習会\n毎週日曜日\n"),
            std::string::npos);
  EXPECT_NE(withoutLineIds(d).find("<summary>この版の全文</summary><pre>Note 5    TARO      94/05/10 21:03\n"
                                   "[ BASENOTE ]\nTitle: 練習会\n毎週土曜日\n"),
            std::string::npos);
  // Taking only marked lines out of the diff and comparing the full list also fails when an
  // unchanged line was marked.
  std::regex marked("<(del|ins)>([^<]*)</(del|ins)>");
  std::vector<std::string> changes;
  size_t diff = d.find("<pre class=\"diff\">");
  ASSERT_NE(diff, std::string::npos);
  std::string lines = d.substr(diff, d.find("</pre>", diff) - diff);
  for (std::sregex_iterator it(lines.begin(), lines.end(), marked), end; it != end; ++it) changes.push_back((*it)[0]);
  EXPECT_EQ(changes, (std::vector<std::string>{"<del>- 毎週土曜日</del>", "<ins>+ 毎週日曜日</ins>"})) << lines;
  // The board's list says which notes have a history.
  EXPECT_NE(dom(box_, "site/board-1-CLUB.NEWS.html").find("href=\"note-1-NEWS.005.html#history\">履歴 2 版</a>"),
            std::string::npos);
}

TEST_F(Browser, TheCalendarShadesEachDayAndADayListsItsPiecesInTimeOrder) {
  NEED_CHROMIUM();
  // The stamps are deliberately out of date order, so the calendar and the day pages cannot simply
  // follow the log. The 3000 letters make the 20th by far the busiest day.
  box_.write("chat.log", dos(stampLine(1994, 5, 14, 22) + "[A] evening\n" + stampLine(1994, 5, 3) + "[A] x\n" +
                             stampLine(1994, 5, 20) + std::string(3000, 'y') + "\n"));
  box_.write("mail.log", dos(stampLine(1994, 5, 14, 21) + "\nSender : HANAKO\nSubject: s\nbody\n"));
  box_.write("telegram.log", dos(stampLine(1994, 5, 14, 21, 30) + "JIRO      94/05/14 21:30   t\n"));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string d = dom(box_, "site/index.html");
  size_t at = d.find("<table class=\"cal\" data-month=\"1994-05\">");
  ASSERT_NE(at, std::string::npos) << d;
  // Works on the table of May alone, so cells of another month cannot fill in for missing ones.
  std::string may = d.substr(at, d.find("</table>", at) - at);
  // A day without pieces has no link; the optional group then stays empty and the day is stored
  // with "". The first group is the shade, 0 for nothing up to 4 for the most.
  std::regex cell("<td class=\"h([0-4])\"[^>]*>(?:<a href=\"([^\"]*)\">)?([0-9]+)");
  std::map<int, std::pair<int, std::string>> days;  // day: shade, link
  for (std::sregex_iterator it(may.begin(), may.end(), cell), end; it != end; ++it)
    days[std::stoi((*it)[3])] = {std::stoi((*it)[1]), (*it)[2]};
  ASSERT_EQ(days.size(), 31u);  // every day of May, from 1 to 31
  EXPECT_EQ(days.begin()->first, 1);
  EXPECT_EQ(days[20], (std::pair<int, std::string>{4, "day-19940520.html"}));  // the busiest, darkest
  // The 14th has three short pieces, so it must be shaded, but lighter than the 20th.
  EXPECT_GT(days[14].first, 0);
  EXPECT_LT(days[14].first, 4);
  EXPECT_EQ(days[14].second, "day-19940514.html");
  EXPECT_EQ(days[15], (std::pair<int, std::string>{0, ""}));
  // May 1994 began on a Sunday: no empty cell before the 1st.
  EXPECT_NE(may.find("</tr>\n<tr><td class=\"h0\">1</td>"), std::string::npos) << may;
  // The day page mixes the kinds and orders them by time: the mail at 21:08:12, the telegram at
  // 21:30:12 and the chat at 22:08:12, although the chat was the first file written here.
  std::string day = dom(box_, "site/day-19940514.html");
  std::regex item("<li class=\"k-([a-z]+)\"><time>([0-9:]+)</time> <a href=\"([^\"]*)\">");
  std::vector<std::string> items;
  for (std::sregex_iterator it(day.begin(), day.end(), item), end; it != end; ++it)
    items.push_back((*it)[2].str() + " " + (*it)[3].str());
  EXPECT_EQ(items, (std::vector<std::string>{"21:08:12 mail-1.html#p1", "21:30:12 telegram-1.html#p1",
                                             "22:08:12 chat-1.html#p1"}));
  EXPECT_NE(day.find("<title>1994-05-14（土）</title>"), std::string::npos);
  // The neighbours are days that have pieces: from the 14th the links lead to the 3rd and the 20th
  // and pass over the empty days between.
  EXPECT_NE(day.find("<a href=\"day-19940503.html\">← 前の日 1994-05-03（火）</a>"), std::string::npos);
  EXPECT_NE(day.find("<a href=\"day-19940520.html\">次の日 → 1994-05-20（金）</a>"), std::string::npos);
  // A piece's page leads to its day.
  EXPECT_NE(dom(box_, "site/chat-1.html").find("<a href=\"day-19940514.html\">この日</a>"), std::string::npos);
}

TEST_F(Browser, APiecesPreviousAndNextDayLinksLandOnThoseDays) {
  NEED_CHROMIUM();
  // The 14th has no piece of its own but a stamp with nothing after it.
  box_.write("chat.log", dos(stampLine(1994, 5, 3) + "[A] third\n" + stampLine(1994, 5, 14) + stampLine(1994, 5, 20) +
                             "[A] twentieth\n" + stampLine(1994, 6, 2) + "[A] june\n"));
  box_.write("mail.log", dos(stampLine(1994, 5, 9) + "\nSender : HANAKO\nSubject: s\nbody\n"));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  // The May piece of the 20th: the day before with pieces is the mail's 9th, the
  // day after the 2nd of June, on another month's page.
  std::string d = dom(box_, "site/chat-1.html");
  std::smatch links;
  // Groups 1 and 2 are the link and text of the day before, 3 the link of the piece's own day, 4
  // and 5 the link and text of the day after. The matches point into `d`, which therefore must
  // stay unchanged while they are used.
  ASSERT_TRUE(std::regex_search(d, links, std::regex("<article id=\"p2\"><h2>.*?<span class=\"days\"><a href=\"([^\"]*)\">([^<]*)</a> · "
                                                      "<a href=\"([^\"]*)\">この日</a> · <a href=\"([^\"]*)\">([^<]*)</a></span>")))
      << d;
  EXPECT_EQ(links[2].str(), "← 1994-05-09");
  EXPECT_EQ(links[5].str(), "1994-06-02 →");
  struct {
    std::string href, title;
  } lands[] = {{links[1], "1994-05-09（月）"}, {links[3], "1994-05-20（金）"}, {links[4], "1994-06-02（木）"}};
  // Following each link and reading the title of the page it opens proves more than the link's
  // text: a link could carry the right date and lead elsewhere.
  for (const auto& l : lands) {
    std::string day = dom(box_, "site/" + l.href);
    EXPECT_NE(day.find("<title>" + l.title + "</title>"), std::string::npos) << l.href;
  }
  // The first day has no day before it, the last none after it.
  std::string june = dom(box_, "site/chat-2.html");
  EXPECT_NE(june.find("<span class=\"days\"><a href=\"day-19940520.html\">← 1994-05-20</a> · <a href=\"day-19940602.html\">この日</a></span>"),
            std::string::npos) << june;
}

TEST_F(Browser, ReceivedMailReadsByThreadCorrespondentAndDate) {
  NEED_CHROMIUM();
  // The mails become p1 to p4 in the order they are written. Each has a stamp line of its own
  // before the empty line and the header fields.
  auto mail = [](int day, const std::string& sender, const std::string& date, const std::string& subject) {
    return stampLine(1994, 5, day) + sj("\nSender : " + sender + "\nDate   : " + date + "\nSubject: " + subject + "\ntext\n");
  };
  // "Re:" and "Re[2]:" do not separate a subject from its thread, so p1, p2 and p4 belong together
  // and p3 stands alone. Grouped by sender, the same four fall differently: HANAKO wrote p1 and
  // p4.
  box_.write("mail.log", dos(mail(13, "HANAKO   (花子)", "94/05/13 23:10", "日曜日のオフ会") +
                             mail(14, "JIRO", "94/05/14 09:00", "Re: 日曜日のオフ会") +
                             mail(14, "SYSOP", "94/05/14 08:00", "料金改定") +
                             mail(15, "HANAKO   (花子)", "94/05/15 10:00", "Re[2]: 日曜日のオフ会")));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string d = dom(box_, "site/mail-threads.html");
  // A section's text between two marks: each group's heading, then the
  // anchors of its mails in order.
  const std::regex heading("<h3>([^<]*) <span"), anchor("<a href=\"mail-1.html#(p[0-9]+)\">");
  // `from` and `to` must both be on the page, in that order, as the text between them is taken.
  // Each group reaches from one heading to the next, the last one to the end of the part; a
  // heading that does not have the expected form shows up as "?" in the comparison.
  auto groups = [&](const std::string& from, const std::string& to) {
    std::string part = d.substr(d.find(from), d.find(to) - d.find(from));
    std::vector<std::string> out;
    for (size_t at = part.find("<h3>"); at != std::string::npos;) {
      size_t next = part.find("<h3>", at + 1);
      std::string g = part.substr(at, next == std::string::npos ? std::string::npos : next - at);
      std::smatch h;
      std::string line = std::regex_search(g, h, heading) ? h[1].str() : "?";
      for (std::sregex_iterator l(g.begin(), g.end(), anchor), e; l != e; ++l) line += " " + (*l)[1].str();
      out.push_back(line);
      at = next;
    }
    return out;
  };
  EXPECT_EQ(groups("<section id=\"threads\">", "<section id=\"people\">"),
            (std::vector<std::string>{"日曜日のオフ会 p1 p2 p4", "料金改定 p3"})) << d;
  EXPECT_EQ(groups("<section id=\"people\">", "<section id=\"dates\">"),
            (std::vector<std::string>{"HANAKO (花子) p1 p4", "JIRO p2", "SYSOP p3"}));
  std::string byDate = d.substr(d.find("<section id=\"dates\">"));
  std::vector<std::string> order;
  for (std::sregex_iterator l(byDate.begin(), byDate.end(), anchor), e; l != e; ++l) order.push_back((*l)[1]);
  // The date list runs from the newest mail to the oldest: the 15th, the 14th at 09:00 and at
  // 08:00, then the 13th.
  EXPECT_EQ(order, (std::vector<std::string>{"p4", "p2", "p3", "p1"}));
  EXPECT_NE(dom(box_, "site/index.html").find("<a href=\"mail-threads.html\">スレッド別</a>"), std::string::npos);
}

namespace {
// A log that visits talk room 7 and says `words` there.
std::string roomVisitLog(const std::string& words) {
  // The answer 7 to the ROOM prompt decides which file the visit goes to, room7.log. The whole
  // text is converted to Shift-JIS, so `words` must be passed in as UTF-8.
  return dos(sj("MAIN>> r\nROOM> 7\n-- Room 7 came in --\n\x1b[36m参加者: JIRO\x1b[0m\n\x1b[33m-- ようこそ --\n[JIRO] " +
                words + "\n/q\n-- 一時退室します --\n"));
}
}  // namespace

TEST_F(Browser, ATalkRoomShowsEachVisitWithItsDate) {
  NEED_CHROMIUM();
  // The log has no stamp of its own inside; the dates the page shows for the two visits are the
  // times given to the log files here.
  box_.write("A.LOG", roomVisitLog("first visit"), testTime(1994, 5, 14));
  ASSERT_EQ(box_.run({"-t", "A.LOG"}).code, 0);
  // The second log is cut in a run of its own. That makes its visit the one marked as new, while
  // the first visit loses no text and carries no mark.
  box_.write("B.LOG", roomVisitLog("second visit"), testTime(1994, 5, 20));
  ASSERT_EQ(box_.run({"-t", "B.LOG"}).code, 0);
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string d = withoutLineIds(dom(box_, "site/room-1-room7.log.html"));
  // The class may be "visit" or "visit new", so both visits are found whether or not they are
  // marked.
  std::regex section("<section id=\"(v[0-9]+)\" class=\"visit(?: new)?\"><h2><a href=\"#v[0-9]+\">([^<]*)</a>");
  std::vector<std::string> sections;
  for (std::sregex_iterator it(d.begin(), d.end(), section), end; it != end; ++it)
    sections.push_back((*it)[1].str() + " " + (*it)[2].str());
  EXPECT_EQ(sections, (std::vector<std::string>{"v1 1994-05-14 22:08:12", "v2 1994-05-20 22:08:12"})) << d;
  // The positions show that each text stands in its own visit: the first before the second section
  // begins, the second after it.
  EXPECT_LT(d.find("[JIRO] first visit"), d.find("<section id=\"v2\""));
  EXPECT_GT(d.find("[JIRO] second visit"), d.find("<section id=\"v2\""));
  EXPECT_NE(d.find("<nav class=\"visits\"><h2>入室 (2)</h2>\n<ol>\n<li><a href=\"#v1\">1994-05-14 22:08:12</a></li>\n"
                   "<li><a href=\"#v2\">1994-05-20 22:08:12</a> <span class=\"new\">新着</span></li>\n</ol></nav>"),
            std::string::npos);
  // Both visits' headings are drawn where the screenshot shows them.
  box_.write("probe.html",
             "<!DOCTYPE html><iframe id=\"f\" width=\"1000\" height=\"600\" src=\"site/room-1-room7.log.html\"></iframe>"
             "<script>document.getElementById('f').onload = function () { setTimeout(function () {"
             "var w = document.getElementById('f').contentWindow, seen = [];"
             "['v1', 'v2'].forEach(function (id) { var r = w.document.getElementById(id).querySelector('h2')"
             ".getBoundingClientRect(); seen.push(Math.round(r.top), Math.round(r.height)); });"
             "document.body.setAttribute('data-seen', seen.join(' ')); }, 500); };</script>");
  std::string probe = chromium(box_, "file://" + box_.path("probe.html"), "--allow-file-access-from-files --dump-dom");
  std::smatch seen;
  ASSERT_TRUE(std::regex_search(probe, seen, std::regex("data-seen=\"(\\d+) (\\d+) (\\d+) (\\d+)\""))) << probe;
  // The numbers are the top and height of the first heading, then those of the second. The second
  // must start below the end of the first, and end within the frame's 600 pixels, the height the
  // screenshot uses.
  EXPECT_GT(std::stol(seen[2]), 10);
  EXPECT_GT(std::stol(seen[3]), std::stol(seen[1]) + std::stol(seen[2]));
  EXPECT_LT(std::stol(seen[3]) + std::stol(seen[4]), 600);
  // The sandbox belongs to the test, so the picture to look at goes to the build directory.
  std::string out = std::string(SNIPWELL_BUILD_DIR) + "/browser";
  fs::create_directories(out);
  PngPixels shown = screenshot(box_, "file://" + box_.path("site/room-1-room7.log.html"), "1000,600");
  EXPECT_GT(shown.count(0x1b1b1b), 200);
  // Copies the file that screenshot() just left in the sandbox; a picture from an earlier test run
  // is replaced, since copy_file would otherwise fail on it.
  fs::copy_file(box_.path(".shot.png"), out + "/talk-room-visits.png", fs::copy_options::overwrite_existing);
}

TEST_F(Browser, TheNewPageAfterTwoRunsListsOnlyTheSecondRunsPieces) {
  NEED_CHROMIUM();
  ASSERT_EQ(cutSample(box_).code, 0);
  // The later log brings one piece of each of three kinds: a telegram, a note on a board the
  // sample already has, and a second visit to room 7. Everything the first run cut must be missing
  // from the page.
  box_.write("B.LOG",
             dos(sj("電文 JIRO また明日\n<SAMPLE.NEWS>\nNote 20   KENJI     94/05/20 20:00\n[ BASENOTE ]\n"
                    "Title: 新しい\ntext\n-- SCAN COMPLETED --\n")) + roomVisitLog("again"),
             testTime(1994, 5, 20));
  ASSERT_EQ(box_.run({"-t", "B.LOG"}).code, 0);
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string d = dom(box_, "site/new.html");
  // The time is optional because a note is listed without one. Its group is then empty, and the
  // item built from it starts with a blank, as in " note-2-NEWS.020.html".
  std::regex item("<li>(?:<time>([^<]*)</time> )?<a href=\"([^\"]*)\">");
  std::vector<std::string> items;
  for (std::sregex_iterator it(d.begin(), d.end(), item), end; it != end; ++it)
    items.push_back((*it)[1].str() + " " + (*it)[2].str());
  // The anchors show that the new pieces were added behind older ones: the telegram is p2 and the
  // visit v2 in files that already existed.
  EXPECT_EQ(items, (std::vector<std::string>{"1994-05-20 22:08:12 telegram-1.html#p2", " note-2-NEWS.020.html",
                                             "1994-05-20 22:08:12 room-1-room7.log.html#v2"}))
      << d;
  EXPECT_NE(d.find("data-by=\"run\""), std::string::npos);
  EXPECT_NE(dom(box_, "site/index.html").find("<a href=\"new.html\">新着 3件</a> · 最後の切り出し"), std::string::npos);
}

TEST_F(Browser, ASentReplyIsInTheThreadOfTheMailItAnswers) {
  NEED_CHROMIUM();
  // The sample's reply to HANAKO's mail, "Re: 日曜日のオフ会".
  exportSample();
  std::string d = dom(box_, "site/mail-threads.html");
  size_t threads = d.find("<section id=\"threads\">");
  // The same mails are listed again by sender and by date further down, so the search ends where
  // the next section starts.
  std::string part = d.substr(threads, d.find("<section id=\"people\">") - threads);
  size_t thread = part.find("<h3>日曜日のオフ会 <span");
  ASSERT_NE(thread, std::string::npos) << part;
  std::string mails = part.substr(thread, part.find("</section>", thread) - thread);
  // Only the page name is captured, without the anchor: what matters is that one mail comes from
  // the received and the next from the sent ones.
  std::regex link("<a href=\"([^\"#]*)#p[0-9]+\">");
  std::vector<std::string> pages;
  for (std::sregex_iterator it(mails.begin(), mails.end(), link), end; it != end; ++it) pages.push_back((*it)[1]);
  EXPECT_EQ(pages, (std::vector<std::string>{"mail-1.html", "sendmail-1.html"})) << mails;
  // The reply is labelled as sent, so the two directions can be told apart within one thread.
  EXPECT_NE(mails.find("<span class=\"sent\">送信</span>"), std::string::npos);
}

TEST_F(Browser, HostileTextsNeitherAddElementsNorRun) {
  NEED_CHROMIUM();
  writeHostileCollection(box_);
  RunResult r = box_.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::vector<std::string> pages;
  // The pages are collected from the directory and not from a list of names, and the count below
  // makes a new kind of page show up here before it goes unchecked.
  for (auto& e : fs::directory_iterator(box_.path("site")))
    if (e.path().extension() == ".html") pages.push_back(e.path().filename().string());
  ASSERT_EQ(pages.size(), 10u);  // index, chat and its month, its day, what is new, two boards, two notes, a room
  for (const std::string& page : pages) {
    std::string d = dom(box_, "site/" + page);
    // A script that ran would show in the page's title or in the attribute with the value 1. Both
    // are looked for in the DOM after scripts have had time to run.
    EXPECT_EQ(d.find(kPwnedTitle + std::string("</title>")), std::string::npos) << page;
    EXPECT_EQ(d.find(std::string(kPwnedAttribute) + "=\"1\""), std::string::npos) << page;
    // "<script>" with its closing bracket does not match the site's own tag, which has a src
    // attribute; that one is counted separately below.
    for (const char* element : {"<img", "<b>", "<i>", "<script>"}) EXPECT_EQ(d.find(element), std::string::npos) << page << " " << element;
    // The one script is the site's own.
    size_t scripts = 0;
    for (size_t at = d.find("<script"); at != std::string::npos; at = d.find("<script", at + 1)) ++scripts;
    EXPECT_EQ(scripts, 1u) << page;
    EXPECT_NE(d.find("<script src=\"site.js\"></script>"), std::string::npos) << page;
  }
  std::string chat = dom(box_, "site/chat-1.html");
  // The dump writes text with its brackets escaped, so finding the escaped form shows that the
  // browser took the words as text and not as an element.
  EXPECT_NE(chat.find("[EVIL] &lt;script&gt;document.title='PWNED'&lt;/script&gt;"), std::string::npos) << chat;
  // Each of the two unreadable bytes becomes one U+FFFD, and the text after them goes on unharmed.
  EXPECT_NE(chat.find("bad \xef\xbf\xbd\xef\xbf\xbdと end"), std::string::npos);
  // Searching the hostile words lists their pieces as text.
  std::string d = dom(box_, "site/index.html", "?q=PWNED");
  EXPECT_NE(d.find("<ol id=\"results\" data-count=\"3\">"), std::string::npos) << d;
  EXPECT_EQ(d.find(std::string(kPwnedAttribute) + "=\"1\""), std::string::npos);
  EXPECT_EQ(d.find("<title>PWNED"), std::string::npos);
}

TEST_F(Browser, ScreenshotsOfTheSitesPages) {
  NEED_CHROMIUM();
  exportSample();
  // A reply to the sample's mail, so that its thread holds two.
  box_.write("mail.log", box_.read("mail.log") +
                             dos(stampLine(1994, 5, 15) + sj("\nSender : JIRO     (次郎)\nDate   : 94/05/15 09:12\n"
                                                             "Subject: Re: 日曜日のオフ会\n僕も行きます。\n")));
  ASSERT_EQ(box_.run({"--html", "site"}).code, 0);
  std::string out = std::string(SNIPWELL_BUILD_DIR) + "/browser";
  fs::create_directories(out);
  // The query is joined to the file's address, so it can hold a search, an anchor or both. The
  // last shot uses a narrow, tall window to show a page as a phone would.
  struct {
    std::string page, query, png, size;
  } shots[] = {
      {"index.html", "", "index.png", "1000,1400"},
      {"index.html", "?q=" + percentEncoded("オフ会"), "search.png", "1000,1100"},
      {"note-2-NEWS.012.html", "#history", "note-history.png", "1000,1300"},
      {"day-19940514.html", "", "day.png", "1000,700"},
      {"mail-threads.html", "", "mail-thread.png", "1000,800"},
      {"room-2-room12.log.html", "", "talk-room.png", "1000,600"},
      {"chat-1.html", "?hl=" + percentEncoded("オフ会") + "#p1.5", "chat-phone.png", "390,844"},
  };
  for (const auto& s : shots) {
    std::string png = out + "/" + s.png;
    // Pictures from earlier test runs stay in the build directory; without this the check that the
    // file exists could pass on an old one.
    fs::remove(png);
    chromium(box_, "file://" + box_.path("site/" + s.page) + s.query, "--screenshot=" + shellQuoted(png), s.size);
    // A missing picture ends the test at once, so the remaining pages are not drawn.
    ASSERT_TRUE(fs::exists(png)) << png;
    std::ifstream in(png, std::ios::binary);
    std::ostringstream bytesRead;
    bytesRead << in.rdbuf();
    PngPixels pixels;
    ASSERT_TRUE(decodePng(bytesRead.str(), pixels)) << png;
    // A blank page is one colour: a page shows text in the text's colour.
    EXPECT_GT(pixels.count(0x1b1b1b), 200) << png;
  }
}
