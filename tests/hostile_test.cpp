// Logs and format files built to hurt: names that try to leave the start
// directory, lines longer than every buffer, random bytes, endless lines,
// backspaces and tabs, lone Shift-JIS lead bytes. Whatever comes in, the
// cutter must end with a code of its table, write nothing outside the start
// directory, and with -d keep the log exactly when the run failed.
//
// The start directory lies three levels down in the sandbox, so that a name
// with ".." that got through would leave a file where it shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "board/lzh_reader.h"
#include "support/sandbox.h"

namespace {
using Files = std::map<std::string, std::string>;

const std::string kStart = "a/b/start/";
const std::string kScanEnd = "-- SCAN COMPLETED --\n";

std::string logOf(const std::string& utf8) { return dos(sj(utf8)); }

struct Case {
  std::string what;
  std::string log;  ///< bytes as the terminal recorded them
  std::vector<std::string> options;
  std::vector<int> codes = {0};      ///< the exit codes this input may end with
  std::vector<std::string> kept;     ///< texts that must be found in some file the run made
  std::string format = "";           ///< SEL.fmt, when not empty

  Case(std::string w, std::string l, std::vector<std::string> o, std::vector<int> c,
       std::vector<std::string> k, std::string f = "")
      : what(std::move(w)), log(std::move(l)), options(std::move(o)), codes(std::move(c)), kept(std::move(k)),
        format(std::move(f)) {}
};

// A Ctrl-Z ends a log's data; -d keeps a log that has text after one.
bool textAfterCtrlZ(const std::string& log) {
  size_t mark = log.find('\x1a');
  return mark != std::string::npos &&
         log.find_first_not_of(std::string("\x1a\r\n\0", 4), mark + 1) != std::string::npos;
}

// Runs one case and checks what must hold for every input.
RunResult cutHostile(const Case& c, Sandbox& box) {
  box.write(kStart + "A.LOG", c.log);
  std::vector<std::string> args = c.options;
  args.push_back("-d");
  if (!c.format.empty()) {
    box.write(kStart + "SEL.fmt", c.format);
    args.push_back("SEL");
  }
  args.push_back("A.LOG");
  RunResult r = box.run(args, {}, kStart);

  bool allowed = false;
  for (int code : c.codes) allowed = allowed || r.code == code;
  EXPECT_TRUE(allowed) << c.what << ": exit code " << r.code << "\n" << r.err;
  Files files = box.files();
  for (const auto& [path, bytes] : files)
    EXPECT_EQ(path.compare(0, kStart.size(), kStart), 0) << c.what << ": " << path << " outside the start directory";
  EXPECT_EQ(files.count(kStart + "A.LOG") == 1, r.code != 0 || textAfterCtrlZ(c.log)) << c.what << ": code " << r.code;
  if (r.code == 0) {
    for (const std::string& text : c.kept) {
      bool found = false;
      for (const auto& [path, bytes] : files) found = found || bytes.find(text) != std::string::npos;
      EXPECT_TRUE(found) << c.what << ": lost " << text;
    }
  }
  return r;
}

void cutAll(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    Sandbox box;
    cutHostile(c, box);
  }
}

// A board of one note whose body line `marker` must be kept somewhere.
std::string boardWith(const std::string& header, const std::string& marker) {
  return logOf(header + "\nNote 5  x\n[ BASENOTE ]\n" + marker + "\n" + kScanEnd);
}

TEST(Hostile, BoardNamesThatTryToLeaveTheStartDirectory) {
  Sandbox probe;  // only for an absolute path that is safe to aim at
  std::string outside = probe.dir() + "/abs";
  std::vector<Case> cases;
  const std::vector<std::string> headers = {
      "<..>", "<...>", "<.>", "<>", "<../../../x.y>", "<x.y/../../../z>", "<../x.y.z>", "<x.../../..>",
      "<a/b.c>", "<a.b/c.d>", "<" + outside + ".x>", "<x." + outside + ">", "<x.y." + outside + ">",
      "<" + outside + ".y.z>", "<..\\..\\x.y>", "<a\x01" "b.c\x1b" "d>", "<\t.\t>", "<ABC.DEF.GHI.JKL>",
  };
  int n = 0;
  for (const std::string& header : headers) {
    std::string marker = "body line " + std::to_string(++n);
    cases.push_back({"board " + header, boardWith(header, marker), {}, {0}, {marker}});
  }
  cutAll(cases);
  EXPECT_FALSE(probe.exists("abs"));
}

TEST(Hostile, BoardNamesTooLongForTheFileSystemFailTheRunAndKeepTheLog) {
  std::vector<Case> cases = {
      // A directory name of 240 bytes, and a note prefix that the file
      // system takes or refuses: the note is kept, or the run fails.
      {"long board directory", boardWith("<" + std::string(240, 'L') + ".M.N>", "kept-1"), {}, {0, 2}, {"kept-1"}},
      {"long note prefix", boardWith("<A." + std::string(245, 'P') + ">", "kept-2"), {}, {0, 2}, {"kept-2"}},
      {"header longer than a line", boardWith("<" + std::string(300, 'Q') + ".R>", "dropped"), {}, {0}, {}},
  };
  cutAll(cases);
}

TEST(Hostile, RoomIdsThatTryToLeaveTheStartDirectory) {
  std::string visit = logOf("skip\n\x1b[33mhello\n[a] talk\nlast\n** 退室します **\n");
  std::vector<Case> cases;
  for (const std::string& room : std::vector<std::string>{"[Room ../]", "[Room /../x]", "[Room ..]", "-- Room ../../../x y", "-- Room /tmp/x y", "-- Room .. y",
        "-- Room/..", "-- Room " + std::string(200, 'a') + " y", "-- Room \x01\x02\x1b y", "[Room \x81]",
        "-- Room \x81\x82\x83 y", "-- Room"}) {
    cases.push_back({"room " + room, room + "\r\n" + visit, {"-t"}, {0}, {"[a] talk"}});
  }
  cutAll(cases);
}

TEST(Hostile, FormatFilesWithLongLinesAndTooManyEntries) {
  std::string header = "<ABC.DEF>";
  std::string board = boardWith(header, "note text");
  std::string listed = sj(header) + "\r\n";
  auto lines = [](int n, size_t width) {
    std::string out;
    for (int i = 0; i < n; ++i) out += "<" + std::string(width, char('A' + i % 26)) + ">\r\n";
    return out;
  };
  std::vector<Case> cases = {
      {"32 entries", board, {}, {0}, {"note text"}, listed + lines(31, 10)},
      {"33 entries", board, {}, {7}, {}, listed + lines(32, 10)},
      {"a 200-byte line counts twice", board, {}, {7}, {}, listed + lines(30, 200)},
      {"one line of 5000 bytes", board, {}, {7}, {}, listed + lines(1, 5000)},
      {"lines of 127 bytes and their line end", board, {}, {0}, {"note text"}, listed + lines(15, 125)},
      {"a header of 127 bytes never matches", boardWith("<" + std::string(124, 'Z') + ">", "never kept"), {},
       {0}, {}, lines(1, 124)},
  };
  for (const Case& c : cases) {
    Sandbox box;
    RunResult r = cutHostile(c, box);
    if (r.code == 7) {
      EXPECT_NE(r.err.find("32"), std::string::npos) << c.what << ": " << r.err;
      EXPECT_EQ(box.files().size(), 2u) << c.what;  // nothing cut: the log and the format file
    }
  }
}

std::string randomBytes(std::mt19937& gen, size_t size, const std::string& alphabet = "") {
  std::string out(size, '\0');
  for (char& c : out) c = alphabet.empty() ? char(gen() & 0xff) : alphabet[gen() % alphabet.size()];
  return out;
}

// Lines that open or end every kind of piece, mixed with lines of random
// bytes, so that the random bytes land inside pieces.
std::string randomLog(unsigned seed) {
  static const char* const kLines[] = {
      "電文 x", "-- 電報が届きました --", "-- 以上です --", "-- entering room", "-- exit --", "Number : 1",
      "Subject: s", "Sender : s", "NEWS>", "MAIN>", "[メール送信]", ".", "<ABC.DEF>", "<ABC.DEF.GHI>",
      "Note 5  x", "Note 12", "[ BASENOTE ]", "-- SCAN COMPLETED --", "[Room 12] x", "-- Room 7 x",
      "\x1b[m", "\x1b[33m[a] b", "** 退室します **", "[a] b/W"};
  std::mt19937 gen(seed);
  std::string log;
  for (int i = 0; i < 600; ++i) {
    if (gen() % 2) log += sj(kLines[gen() % std::size(kLines)]);
    else log += randomBytes(gen, gen() % 300, gen() % 2 ? "" : "\x08\x09\x1a\x81\x1b[<>./ \xe0\x9f" "abc");
    log += gen() % 8 ? "\r\n" : "";
  }
  return log;
}

TEST(Hostile, RandomBytesEndlessLinesBackspacesAndTabs) {
  std::vector<Case> cases;
  for (unsigned seed = 1; seed <= 8; ++seed) {
    std::mt19937 gen(seed);
    cases.push_back({"random bytes " + std::to_string(seed), randomBytes(gen, 20000), {"-rt"}, {0, 2}, {}});
    cases.push_back({"random pieces " + std::to_string(seed), randomLog(seed), {seed % 2 ? "-rt" : "-eht"}, {0, 2}, {}});
  }
  const size_t endless = 3 * 1024 * 1024;
  for (const std::string& fill : {std::string("x"), std::string("<"), std::string("\x81"), sj("電文"),
                                  std::string("\x08"), std::string("\t"), std::string("[")}) {
    std::string line;
    while (line.size() < endless) line += fill;
    cases.push_back({"endless line of " + fill, line, {"-t"}, {0}, {}});
  }
  // Tabs run the line cleaner out of columns: its own stop, code 2.
  cases.push_back({"endless tabs after a sent telegram", sj("電文") + std::string(endless, '\t'), {}, {2}, {}});
  // 電文 takes four columns, the tabs the next 1016, the line end one.
  cases.push_back({"127 tabs, 6 letters and the line end in a sent telegram",
                   logOf("電文" + std::string(127, '\t') + "abcdef\n"), {}, {0}, {"abcdef"}});
  cases.push_back({"128 tabs in a sent mail", logOf("[メール送信]\n" + std::string(128, '\t') + "\n.\n"), {}, {2}, {}});
  cases.push_back({"backspaces over everything",
                   logOf("[メール送信]\n" + std::string(250, '\b') + "x\n" + "電文" + std::string(200, '\b') +
                         "y\n.\n-- entering room\n[a]" + std::string(240, '\b') + "\n-- exit --\n"),
                   {}, {0}, {"x\r\n"}});
  cases.push_back({"tabs and backspaces in a room",
                   logOf("[Room 12] x\nskip\n\x1b[33m" + std::string(100, '\t') + std::string(140, '\b') +
                         "t\n[a]\t\b\t\b\tb\nlast\n** 退室します **\n"),
                   {"-t"}, {0}, {"t\r\n"}});
  cutAll(cases);
}

// Every line of every kind of piece ends in a lead byte whose partner is
// the line end: no closing line matches, no byte past a line is read.
TEST(Hostile, LoneLeadBytesAtEveryLineEnd) {
  std::string log;
  for (const char* line :
       {"電文 x", "-- 電報が届きました --", "a", "b", "-- 以上です --", "-- entering room", "[a] b", "-- exit --",
        "Number : 1", "Subject: s", "t", "NEWS>", "Number : 2", "Sender : s", "u", "MAIN>", "[メール送信]", "v",
        ".", "<ABC.DEF>", "Note 5  x", "[ BASENOTE ]", "w", "-- SCAN COMPLETED --", "[Room 12] x", "skip",
        "\x1b[33mhi", "[c] d", "** 退室します **"}) {
    log += sj(line) + "\x81\r\n";
  }
  for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"-t"}, {"-rt"}, {"-erht"}}) {
    Sandbox box;
    cutHostile({"lead bytes", log, options, {0}, {}}, box);
  }
}
// The usual patterns in the start directory also name the cutter's own
// files: cut, each would be read while the pass appends to it, and with -d
// deleted with all it held. They are passed over silently and count nowhere.
TEST(Hostile, APatternThatNamesTheCuttersOwnFilesLeavesThemAlone) {
  Sandbox box;
  const char* const own[] = {"telegram.log", "CHAT.LOG", "topics.log", "mail.log", "sendmail.log", "room12.log",
                             "Room7.log",    "room.log", "94-5-14.lzh", "OLD.LZH", "SEL.fmt"};
  for (const char* name : own) box.write(name, std::string("kept ") + name + "\r\n", testTime(1990));
  std::string log = logOf("-- entering room\n[a] hi\n-- exit --\nNumber : 1\nSubject: s\nt\nNEWS>\n");
  box.write("A.LOG", log);
  box.write("MYROOMS.LOG", log);  // not a room file's name: a log like any other
  box.write("LOG.001", log);      // named like a note file, but a log
  // Notes of a board whose directory could not be made, and a kept copy.
  const std::string note = "Note 5   HANAKO    94/05/14 20:05\r\n[ BASENOTE ]\r\n";
  for (const char* name : {"NEWS.005", "NEWS.005.1"}) box.write(name, note, testTime(1990));
  RunResult r = box.run({"-d", "SEL", "*.*"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("3 file(s) found"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Cutted 3 file(s)"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
  Files files = box.files();
  EXPECT_EQ(files.count("A.LOG") + files.count("MYROOMS.LOG") + files.count("LOG.001"), 0u);
  for (const char* name : own) {
    std::string old = std::string("kept ") + name + "\r\n";
    EXPECT_EQ(box.read(name).compare(0, old.size(), old), 0) << name;
  }
  for (const char* name : {"NEWS.005", "NEWS.005.1"}) EXPECT_EQ(box.read(name), note) << name;
  EXPECT_EQ(box.read("CHAT.LOG"),
            "kept CHAT.LOG\r\n" + stampLine() + "[a] hi\r\n" + stampLine() + "[a] hi\r\n" + stampLine() + "[a] hi\r\n");
}
// The day's archive may be anything. A level 0 header cut off right after
// its 21 common bytes has no name length: the reader must not look past the
// archive for it. The bytes lie in a buffer of their exact size, so that
// the sanitizer build sees a read beyond it.
TEST(Hostile, AnArchiveCutShortInsideAHeaderIsNotReadPast) {
  const unsigned char cut[] = {0x30, 0x00, '-', 'l', 'h', '0', '-', 3, 0, 0, 0, 3, 0, 0, 0, 0xf8, 0, 0x0b, 0x0d, 0x0a, 0};
  std::vector<unsigned char> archive(cut, cut + sizeof cut);
  EXPECT_EQ(lzhArchiveHolds(archive.data(), archive.size(), "ABC\\DEF.005"), LzhHeld::CannotTell);
}
// A log that is a capture file under another name would be read back as
// the capture appends to it. The pieces are small, so that a cutter without
// the guard ends too, having done it.
TEST(Hostile, ALogThatIsACaptureFileUnderAnotherNameIsNotAppendedTo) {
  struct Row {
    const char* capture;
    std::string log;
    int code;
  } rows[] = {
      {"topics.log", logOf("Number : 1\nSubject: s\ntext\nNEWS>\n"), 2},
      {"chat.log", logOf("-- entering room\n[a] hi\n-- exit --\n"), 2},
      {"room12.log", logOf("[Room 12] x\nskip\n\x1b[33mhi\n[a] b\nlast\n** 退室します **\n"), 6},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write(row.capture, row.log);
    ASSERT_EQ(symlink(row.capture, box.path("A.LOG").c_str()), 0);
    RunResult r = box.run({"-dt", "A.LOG"});
    EXPECT_EQ(r.code, row.code) << row.capture;
    EXPECT_NE(r.err.find(std::string(row.capture) + " is the log being cut"), std::string::npos) << r.err;
    EXPECT_EQ(box.read(row.capture), row.log) << row.capture;
    EXPECT_TRUE(box.exists("A.LOG")) << row.capture;
  }
}
}  // namespace
