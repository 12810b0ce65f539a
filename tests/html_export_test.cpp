// snipwell --html DIR end to end: what it reads and writes, the links of the
// site it makes, and how it replaces a site or refuses to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>

#include "export_cases.h"
#include "store/piece_index.h"
#include "support/sandbox.h"

namespace fs = std::filesystem;

namespace {
// Keeps the files whose path does not begin with the site's name and a slash, so a test can
// compare them with a snapshot taken before the export. The slash matters: for "site", a file in
// "site-2" still counts as outside. The map is a copy, and erase returns the next entry, so
// removing while walking is sound.
std::map<std::string, std::string> outside(const Sandbox& box, const std::string& site) {
  std::map<std::string, std::string> files = box.files();
  for (auto it = files.begin(); it != files.end();)
    it = it->first.rfind(site + "/", 0) == 0 ? files.erase(it) : std::next(it);
  return files;
}

// Lists one level only, but with directories and names that begin with a dot. A work directory
// left behind by an export therefore shows here.
std::set<std::string> entriesOf(const std::string& dir) {
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Every link of every page leads to a file of the site, and the pages hold
// no script but the site's own.
void expectSiteHangsTogether(const Sandbox& box, const std::string& site) {
  std::set<std::string> names = entriesOf(box.path(site));
  const std::regex href("href=\"([^\"]*)\"");
  const std::regex script("<script[^>]*>");
  for (const std::string& name : names) {
    if (name.size() < 5 || name.compare(name.size() - 5, 5, ".html") != 0) continue;
    std::string page = box.read(site + "/" + name);
    for (std::sregex_iterator it(page.begin(), page.end(), href), end; it != end; ++it) {
      std::string target = (*it)[1].str();
      target = target.substr(0, target.find('#'));
      if (target.empty()) continue;
      EXPECT_EQ(target.find('/'), std::string::npos) << name << " links to " << target;
      EXPECT_TRUE(names.count(target)) << name << " links to " << target;
    }
    long scripts = std::distance(std::sregex_iterator(page.begin(), page.end(), script), std::sregex_iterator());
    EXPECT_EQ(scripts, 1) << name;
    EXPECT_NE(page.find("<script src=\"site.js\"></script>"), std::string::npos) << name;
  }
}
}  // namespace

TEST(HtmlExport, TheSampleGivesALinkedSiteAndTouchesNothingElse) {
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  // As a cut leaves it when the archiver fails.
  box.write("SAMPLE/NEWS.005.1", dos("Note 5    SYSOP\nTitle: kept & old\n"));
  auto before = box.files();
  RunResult r = box.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, box.path("site") + "/index.html\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(outside(box, "site"), before);
  expectSiteHangsTogether(box, "site");
  // The changed note names the archive its old text went to.
  std::string note = box.read("site/note-2-NEWS.012.html");
  EXPECT_NE(note.find("94-5-14.lzh"), std::string::npos);
  EXPECT_NE(note.find("参加する人はメールください。"), std::string::npos);
  // A kept copy is no note of its own: its note names it and shows it.
  EXPECT_FALSE(box.exists("site/note-2-NEWS.005.1.html"));
  // Both notes with older versions link to their history from the board.
  std::string board = box.read("site/board-2-SAMPLE.NEWS.html");
  EXPECT_NE(board.find("<td><a class=\"hist\" href=\"note-2-NEWS.005.html#history\">履歴 2 版</a>、控え NEWS.005.1</td>"),
            std::string::npos) << board;
  EXPECT_NE(board.find("<a class=\"hist\" href=\"note-2-NEWS.012.html#history\">履歴 2 版</a>、書庫 94-5-14.lzh</td>"),
            std::string::npos);
  std::string kept = withoutLineIds(box.read("site/note-2-NEWS.005.html"));
  EXPECT_NE(kept.find("<section id=\"v2\" class=\"version\">\n<h3>控え NEWS.005.1 <time>"), std::string::npos) << kept;
  EXPECT_NE(kept.find("<summary>この版の全文</summary><pre>Note 5    SYSOP\nTitle: kept &amp; old\n</pre>"),
            std::string::npos);
  // Rooms and boards by name, numbers in them by value: room 7 before room 12.
  std::string home = box.read("site/index.html");
  EXPECT_LT(home.find(">room7.log<"), home.find(">room12.log<"));
  // The index's search files: one entry per piece, note, older version and
  // room visit.
  std::string index = box.read("site/search-1.js");
  EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 1 + 6 + 5 + 2 + 3 + 1);
}

TEST(HtmlExport, HostileTextsAndNamesStayTextAndInsideTheSite) {
  Sandbox box;
  writeHostileCollection(box);
  box.mkdir("out");
  auto before = box.files();
  RunResult r = box.run({"--html", "out/site"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("chat.log: 2 byte(s) are not Shift-JIS; shown as U+FFFD"), std::string::npos) << r.err;
  EXPECT_EQ(outside(box, "out/site"), before);
  expectSiteHangsTogether(box, "out/site");
  // Both boards were found, their names kept readable where they can be.
  EXPECT_TRUE(box.exists("out/site/board-1-2F.2Fup.Q.html"));
  EXPECT_TRUE(box.exists("out/site/board-2-x.3F_i_.N.html"));
  std::string chat = withoutLineIds(box.read("out/site/chat-1.html"));
  EXPECT_NE(chat.find("&lt;script&gt;document.title=&#39;PWNED&#39;&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(chat.find("<span class=\"f1\">&lt;/pre&gt;&lt;/article&gt;&lt;b&gt;bold&lt;/b&gt;</span>"), std::string::npos);
  EXPECT_NE(chat.find("bad \xef\xbf\xbd\xef\xbf\xbd" "と end"), std::string::npos);
}

TEST(HtmlExport, ASecondExportReplacesTheSite) {
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  ASSERT_TRUE(box.exists("site/room-1-room7.log.html"));
  fs::remove(box.path("room7.log"));
  RunResult r = box.run({"--html", "site/"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(box.exists("site/room-1-room7.log.html"));
  EXPECT_TRUE(box.exists("site/room-1-room12.log.html"));
  // Nothing is left beside it.
  std::set<std::string> top = entriesOf(box.dir());
  EXPECT_TRUE(std::none_of(top.begin(), top.end(), [](const std::string& n) {
    return n[0] == '.' && n != kLedgerFile && n != kLockFile && n != kPiecesFile;  // the cut's own
  }));
}

TEST(HtmlExport, ADirectoryWithFilesOfAnyoneElseIsNotReplaced) {
  struct {
    const char* what;
    const char* dir;
    const char* file;  // put in it first, or nullptr
    const char* message;
  } cases[] = {
      {"someone's file", "docs", "docs/letter.txt", "holds letter.txt, which no export wrote"},
      {"pages without the mark of an export", "docs", "docs/own.html", "holds own.html, which no export wrote"},
      {"the collection itself", ".", nullptr, "holds the collection itself"},
      {"a directory holding the collection", "..", nullptr, "holds the collection itself"},
      {"a file", "chat.log", nullptr, "is not a directory"},
      {"a missing parent", "no/such/dir", nullptr, "cannot make"},
  };
  // Each row gets a fresh sandbox, and its chat.log serves twice: it is the collection that must
  // not be replaced, and in one row the target that is no directory.
  for (const auto& c : cases) {
    Sandbox box;
    box.write("chat.log", dos(stampLine() + "[A] hi\n"));
    if (c.file) box.write(c.file, "mine\n");
    auto before = box.files();
    RunResult r = box.run({"--html", c.dir});
    EXPECT_EQ(r.code, 2) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(box.files(), before) << c.what;
    // No cut ran in this sandbox, so there is no ledger or lock file to except: any name with a
    // leading dot was left by the refused export.
    std::set<std::string> top = entriesOf(box.dir());
    EXPECT_TRUE(std::none_of(top.begin(), top.end(), [](const std::string& n) { return n[0] == '.'; })) << c.what;
  }
}

TEST(HtmlExport, AFailedCallLeavesTheOldSiteOrGivesTheWholeNewOne) {
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  box.write("ABC.005", dos("Note 5    TARO\nTitle: in the start directory\n"));  // read to tell it is a note
  // The second export is the one every later one repeats: the first knows
  // of no export before it.
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  auto before = box.files();
  for (const char* call : {"open", "read", "write", "close", "rename", "remove", "mkdir", "stat", "opendir"}) {
    for (int n = 1; n <= 30; ++n) {
      std::string fault = std::string(call) + ":" + std::to_string(n);
      RunResult r = box.runWithFault(fault, {"--html", "site"});
      if (r.code == 0 && r.err.find("the old site is left in ") != std::string::npos) {
        // The new site is whole; only the old one could not be removed.
        for (auto& e : fs::directory_iterator(box.dir()))
          if (e.path().filename().string().rfind(".site.old-", 0) == 0) fs::remove_all(e.path());
      } else if (r.code == 0) {
        EXPECT_EQ(r.err, "") << fault;
      } else {
        EXPECT_EQ(r.code, 2) << fault;
        EXPECT_NE(r.err.find("snipwell: --html: "), std::string::npos) << fault << ": " << r.err;
      }
      // Either way the site is the one a run without the fault writes.
      EXPECT_EQ(box.files(), before) << fault << ": " << r.err;
      std::set<std::string> top = entriesOf(box.dir());
      EXPECT_TRUE(std::none_of(top.begin(), top.end(), [](const std::string& n) {
        return n[0] == '.' && n != kLedgerFile && n != kLockFile && n != kPiecesFile;  // the cut's own
      })) << fault;
    }
  }
}

TEST(HtmlExport, TakesOneDirectoryAndNothingElse) {
  Sandbox box;
  // Only the first row spells out its type; the loop takes the element type for the other rows
  // from it.
  for (auto args : {std::vector<std::string>{"--html"}, {"--html", "a", "b"}, {"-t", "--html", "a"}}) {
    RunResult r = box.run(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "snipwell: --html takes one directory and nothing else: snipwell --html DIR\n");
    EXPECT_TRUE(box.files().empty());
  }
}

TEST(HtmlExport, NothingCutHereSaysSoAndMakesNoSite) {
  Sandbox box;
  box.write("A.LOG", dos("[a] a log not cut yet\n"));  // a log is not what was cut
  RunResult r = box.run({"--html", "site"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "snipwell: --html: nothing was cut in " + box.dir() +
                       ", so there is no site to write; cut logs here first\n");
  EXPECT_FALSE(box.exists("site"));
  EXPECT_EQ(box.files().size(), 1u);

  // Once something is cut, the site is made.
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  EXPECT_EQ(box.run({"--html", "site"}).code, 0);
  EXPECT_TRUE(box.exists("site/index.html"));
}

TEST(HtmlExport, PiecesGoOnPagesByMonthNewestListedFirst) {
  Sandbox box;
  std::string longLine = "[A] " + std::string(200, 'x') + "\n";
  std::string longPiece;
  while (longPiece.size() < (1u << 20) + 100) longPiece += longLine;
  box.write("chat.log", dos("[A] before any stamp\n" + stampLine(1994, 5, 14) + "[A] may\n" + stampLine(1994, 5, 20) +
                            stampLine(1994, 6, 1) + "[A] june\n" + stampLine(1994, 6, 2) + longPiece + "[A] last\n"));
  box.write("telegram.log", dos(stampLine(1994, 5, 14) + stampLine(1994, 5, 15)));
  RunResult r = box.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The undated text, May, June, and the rest of the long June piece.
  std::string undated = withoutLineIds(box.read("site/chat-1.html")), may = withoutLineIds(box.read("site/chat-2.html"));
  std::string june = withoutLineIds(box.read("site/chat-3.html")), rest = withoutLineIds(box.read("site/chat-4.html"));
  EXPECT_NE(undated.find("<a href=\"#p1\">日付なし</a></h2><pre>[A] before any stamp\n</pre>"), std::string::npos);
  EXPECT_NE(may.find("<a href=\"#p2\">1994-05-14 22:08:12</a> <span class=\"days\"><a href=\"day-19940514.html\">この日</a> · <a href=\"day-19940601.html\">1994-06-01 →</a></span></h2><pre>[A] may\n</pre>"), std::string::npos);
  // A stamp with nothing after it is no piece, and its day no day to link to.
  EXPECT_EQ(may.find("1994-05-20"), std::string::npos);
  EXPECT_FALSE(box.exists("site/day-19940520.html"));
  EXPECT_NE(june.find("<a href=\"#p3\">1994-06-01 22:08:12</a> <span class=\"days\"><a href=\"day-19940514.html\">← 1994-05-14</a> · <a href=\"day-19940601.html\">この日</a> · <a href=\"day-19940602.html\">1994-06-02 →</a></span></h2><pre>[A] june\n</pre>"), std::string::npos);
  EXPECT_NE(june.find("<a href=\"#p4\">1994-06-02 22:08:12</a> <span class=\"days\"><a href=\"day-19940601.html\">← 1994-06-01</a> · <a href=\"day-19940602.html\">この日</a></span></h2><pre>[A] xxx"), std::string::npos);
  EXPECT_NE(rest.find("<title>チャット 1994-06 (2)</title>"), std::string::npos);
  EXPECT_NE(rest.find("<a href=\"#p4-2\">1994-06-02 22:08:12 （続き）</a> <span class=\"days\"><a href=\"day-19940601.html\">← 1994-06-01</a> · <a href=\"day-19940602.html\">この日</a></span></h2><pre>[A] xxx"), std::string::npos);
  EXPECT_NE(rest.find("[A] last\n</pre>"), std::string::npos);
  EXPECT_FALSE(box.exists("site/chat-5.html"));
  std::string kind = box.read("site/chat.html");
  size_t p4 = kind.find("chat-4.html"), p3 = kind.find("chat-3.html"), p2 = kind.find("chat-2.html"),
         p1 = kind.find("chat-1.html");
  EXPECT_TRUE(p4 < p3 && p3 < p2 && p2 < p1 && p1 != std::string::npos) << kind;
  EXPECT_NE(kind.find("4件"), std::string::npos);
  // Telegram stamps of logs without telegrams give no piece.
  EXPECT_NE(box.read("site/index.html").find("<tr data-kind=\"telegram\"><td><a href=\"telegram.html\">電報</a></td><td class=\"n\">0</td>"),
            std::string::npos);
}

TEST(HtmlExport, EachUndecodableByteIsCountedOnceWhereItIs) {
  Sandbox box;
  // Each bad byte has two chances to be counted twice: the one in the title is also part of the
  // note's text, and the one in the directory name belongs to the paths of both notes.
  box.write("B\xff/N.001", dos("Note 1\nTitle: t\xff\nok\n"));
  box.write("B\xff/N.002", dos("Note 2\nplain\n"));
  RunResult r = box.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  // The whole output is compared, so a further message for N.002 would fail. The names are printed
  // with their raw bytes, and 1 + 1 gives the total of 2.
  EXPECT_EQ(r.err,
            "snipwell: B\xff/N.001: 1 byte(s) are not Shift-JIS; shown as U+FFFD\n"
            "snipwell: B\xff: 1 byte(s) are not Shift-JIS; shown as U+FFFD\n"
            "snipwell: --html: 2 byte(s) in all shown as U+FFFD\n");
}

TEST(HtmlExport, MonthsOfLogsCutOutOfOrderAreListedByDate) {
  Sandbox box;
  // An old log cut after newer ones adds May between two June pieces.
  box.write("chat.log", dos(stampLine(1994, 6, 1) + "[A] june 1\n" + stampLine(1994, 5, 1) + "[A] may\n" +
                            stampLine(1994, 6, 3) + "[A] june 3\n" + stampLine(1994, 7, 3) + "[A] july\n"));
  RunResult r = box.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::string kind = box.read("site/chat.html");
  std::string list = kind.substr(kind.find("<ul class=\"parts\">"));
  // Pages are numbered in the order of the log: 1 June, 2 May, 3 June again, 4 July. The list goes
  // by date, newest first, hence 4, 3, 1, 2. The "(2)" marks the second June page.
  EXPECT_EQ(list.substr(0, list.find("</ul>")),
            "<ul class=\"parts\">\n"
            "<li><a href=\"chat-4.html\">1994-07</a> — 1件</li>\n"
            "<li><a href=\"chat-3.html\">1994-06 (2)</a> — 1件</li>\n"
            "<li><a href=\"chat-1.html\">1994-06</a> — 1件</li>\n"
            "<li><a href=\"chat-2.html\">1994-05</a> — 1件</li>\n");
  EXPECT_NE(box.read("site/chat-3.html").find("<title>チャット 1994-06 (2)</title>"), std::string::npos);
}

TEST(HtmlExport, NotesLeftInTheStartDirectoryAreABoardToo) {
  Sandbox box;
  // A board "<ABC>" has no directory: its notes are cut into the start
  // directory. A log named like a note is no note.
  box.write("ABC.005", dos("Note 5    TARO      94/05/10 21:03\n[ BASENOTE ]\nTitle: no dot\ntext\n"));
  box.write("ABC.005.1", dos("Note 5    TARO\nTitle: kept\n"));
  box.write("CAP.001", dos("login: taro\n"));
  RunResult r = box.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  expectSiteHangsTogether(box, "site");
  std::string home = box.read("site/index.html");
  EXPECT_NE(home.find("<li><a href=\"board-1-ABC.html\">ABC</a> — 1 ノート</li>"), std::string::npos) << home;
  EXPECT_NE(home.find("<span id=\"note-count\">1</span>"), std::string::npos);
  EXPECT_NE(box.read("site/board-1-ABC.html").find("<td>no dot</td>"), std::string::npos);
  std::string note = withoutLineIds(box.read("site/note-1-ABC.005.html"));
  EXPECT_NE(note.find("<pre id=\"v1\">Note 5    TARO      94/05/10 21:03\n[ BASENOTE ]\nTitle: no dot\ntext\n</pre>"),
            std::string::npos);
  EXPECT_NE(note.find("Title: kept"), std::string::npos);
}

TEST(HtmlExport, ASiteInABoardDirectoryOrBehindALinkIsWrittenThereAlone) {
  struct {
    const char* what;
    const char* dir;   // given to --html
    const char* site;  // where the pages go
  } cases[] = {
      {"inside a board directory", "SAMPLE/site", "SAMPLE/site"},
      {"a link to a directory elsewhere", "link", "away/site"},
  };
  for (const auto& c : cases) {
    Sandbox box;
    ASSERT_EQ(cutSample(box).code, 0);
    box.mkdir("away/site");
    // A relative target is resolved from the directory that holds the link, so it leads to
    // away/site inside the sandbox wherever the test itself runs.
    fs::create_directory_symlink("away/site", box.path("link"));
    auto before = box.files();
    for (int run = 1; run <= 2; ++run) {  // the second replaces the first
      RunResult r = box.run({"--html", c.dir});
      ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
      EXPECT_EQ(r.out, box.path(c.site) + "/index.html\n") << c.what;
      EXPECT_EQ(outside(box, c.site), before) << c.what;
      // The site must be replaced where the link leads. Renaming a new directory onto the link's
      // own name would leave a plain directory here.
      EXPECT_TRUE(fs::is_symlink(box.path("link"))) << c.what;
      // Still 5 on the second run, when the first site already lies inside the board directory:
      // its pages must not be taken for notes.
      EXPECT_NE(box.read(std::string(c.site) + "/index.html").find("<span id=\"note-count\">5</span>"),
                std::string::npos)
          << c.what;
    }
  }
}

TEST(HtmlExport, APieceGoingOnOverAPageKeepsItsColour) {
  Sandbox box;
  std::string longPiece;
  while (longPiece.size() < (1u << 20) + 100) longPiece += "[A] " + std::string(200, 'x') + "\n";
  box.write("chat.log", dos(stampLine(1994, 6, 2) + "\x1b[31m" + longPiece + "[A] still red\n"));
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  std::string rest = box.read("site/chat-2.html");
  EXPECT_NE(withoutLineIds(rest).find("<span class=\"f1\">[A] still red</span>"), std::string::npos);
  // Its lines are numbered anew on the page it goes on to, as its search entry counts them.
  EXPECT_NE(rest.find("<pre><span id=\"p1-2.1\"><span class=\"f1\">[A] xxx"), std::string::npos);
}

// Cut before there was a piece index: what is new is what was cut since the
// last export.
TEST(HtmlExport, WhatWasCutSinceTheLastExportIsMarkedNew) {
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);  // dated 1994-05-14 22:08:12
  fs::remove(box.path(kPieceIndexName));
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  EXPECT_NE(box.read("site/index.html").find("<a href=\"new.html\">新着 0件</a> · 初めての書き出し"), std::string::npos);
  EXPECT_NE(box.read("site/new.html").find("初めての書き出しです。"), std::string::npos);

  // A later log: a telegram, a new note on a known board and more talk in room 7.
  box.write("B.LOG",
            dos(sj("電文 JIRO また明日\n<SAMPLE.NEWS>\nNote 20   KENJI     94/05/20 20:00\n[ BASENOTE ]\n"
                   "Title: 新しい\ntext\n-- SCAN COMPLETED --\nMAIN>> r\nROOM> 7\n-- Room 7 came in --\n"
                   "\x1b[36m参加者: JIRO\x1b[0m\n\x1b[33m-- ようこそ --\n[JIRO] again\n[JIRO] bye\n-- 一時退室します --\n")),
            testTime(1994, 5, 20));
  ASSERT_EQ(box.run({"-t", "B.LOG"}).code, 0);
  fs::remove(box.path(kPieceIndexName));
  RunResult r = box.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::string fresh = box.read("site/new.html");
  EXPECT_NE(fresh.find("data-by=\"export\">前回の書き出しのあとに切り出したもの"), std::string::npos);
  EXPECT_NE(fresh.find("<li><time>1994-05-20 22:08:12</time> <a href=\"telegram-1.html#p2\">電報</a></li>"),
            std::string::npos) << fresh;
  EXPECT_EQ(fresh.find("1994-05-14"), std::string::npos) << "the earlier log's pieces are not new";
  EXPECT_NE(fresh.find("<a href=\"note-2-NEWS.020.html\">SAMPLE.NEWS 020</a> 新しい"), std::string::npos);
  EXPECT_EQ(fresh.find("NEWS.005"), std::string::npos) << "an unchanged note is not new";
  EXPECT_NE(fresh.find("<a href=\"room-1-room7.log.html\">room7.log</a>"), std::string::npos);
  EXPECT_EQ(fresh.find("room12"), std::string::npos);
  EXPECT_NE(box.read("site/index.html").find("<a href=\"new.html\">新着 3件</a>"), std::string::npos);
  std::string telegrams = box.read("site/telegram-1.html");
  EXPECT_NE(telegrams.find("<article id=\"p2\" class=\"new\"><h2><a href=\"#p2\">1994-05-20 22:08:12</a> <span class=\"new\">新着</span>"),
            std::string::npos) << telegrams;
  EXPECT_NE(telegrams.find("<article id=\"p1\"><h2>"), std::string::npos);
  EXPECT_NE(box.read("site/board-2-SAMPLE.NEWS.html").find("NEWS.020.html\">020</a> <span class=\"new\">新着</span>"),
            std::string::npos);

  // Nothing cut since: nothing is new.
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  EXPECT_NE(box.read("site/new.html").find("新しく切り出したものはありません"), std::string::npos);
  EXPECT_NE(box.read("site/index.html").find("<a href=\"new.html\">新着 0件</a></p>"), std::string::npos);
}

TEST(HtmlExport, AStoppedExportsDirectoriesGoWithTheNextWhenTheirProcessIsGone) {
  Sandbox box;
  ASSERT_EQ(cutSample(box).code, 0);
  // No process has an id this large; the test's own is alive.
  const std::string gone = "999999999", alive = std::to_string(getpid());
  for (const std::string& dir : {".site.new-" + gone, ".site.old-" + gone, ".site.new-" + alive, ".site.old-1" + gone,
                                 ".other.new-" + gone}) {
    box.write(dir + "/index.html", "<p>half</p>\n");
    box.write(dir + "/.snipwell-site", "");
  }
  box.write(".site.old-1" + gone + "/letter.txt", "mine\n");
  RunResult r = box.run({"--html", "site"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::set<std::string> top = entriesOf(box.dir());
  EXPECT_FALSE(top.count(".site.new-" + gone));
  EXPECT_FALSE(top.count(".site.old-" + gone));
  // A running export's, another site's, and what no export wrote stay.
  EXPECT_TRUE(box.exists(".site.new-" + alive + "/index.html"));
  EXPECT_TRUE(box.exists(".other.new-" + gone + "/index.html"));
  EXPECT_EQ(box.read(".site.old-1" + gone + "/letter.txt"), "mine\n");
}

TEST(HtmlExport, ABoardNamedLikeTheSiteIsNoDirectoryOfIt) {
  for (const char* header : {"<SITE.NEWS>\n", "<SITE.IN.NEWS>\n"}) {
    Sandbox box;
    ASSERT_EQ(cutSample(box).code, 0);
    ASSERT_EQ(box.run({"--html", "site"}).code, 0);
    box.write("B.LOG", dos(std::string(header) + "Note 1    TARO      94/05/10 21:03\n[ BASENOTE ]\ntext\n"));
    RunResult cut = box.run({"B.LOG"});
    ASSERT_EQ(cut.code, 0) << header << cut.err;
    // As with a name the old system could not have made: in the start directory.
    EXPECT_EQ(box.read("NEWS.001"), dos("Note 1    TARO      94/05/10 21:03\n[ BASENOTE ]\ntext\n")) << header;
    EXPECT_FALSE(box.exists("site/NEWS.001")) << header;
    EXPECT_FALSE(box.exists("site/IN")) << header;
    RunResult again = box.run({"--html", "site"});
    EXPECT_EQ(again.code, 0) << header << again.err;
  }
}
