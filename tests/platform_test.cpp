#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "store/note_heads.h"
#include "store/dir_search.h"
#include "platform/dos_time.h"
#include "store/names.h"
#include "store/store.h"
#include "store/text_files.h"
#include "support/sandbox.h"
#include "text/cpu_paths.h"
#include "text/line_hash.h"

namespace {
TEST(Wildcard, MatchesAsTheDirectorySearchDoes) {
  struct Row {
    const char* pattern;
    const char* name;
    bool match;
  } rows[] = {
      {"*.LOG", "A.LOG", true},   {"*.LOG", "a.log", true},  {"*.LOG", "A.LOGX", false},
      {"*.*", "README", true},    {"*.*", "a.b", true},      {"A?.LOG", "AB.LOG", true},
      {"A?.LOG", "A.LOG", false}, {"*", "x", true},          {"A*B*C", "AxxByyC", true},
      {"A*B*C", "AxxByyD", false}, {"LOG", "log", true},     {"", "a", false},
      // The second byte of a double-byte character is never folded.
      {"\x83\x41*", "\x83\x61.LOG", false}, {"*\x83\x61", "x\x83\x41", false}, {"\x83\x41" "a", "\x83\x41" "A", true},
      {"?a", "\x83\x41", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(matchesWildcard(row.pattern, row.name), row.match) << row.pattern << " " << row.name;
}

TEST(SameNameFolded, FoldsLettersButNeverASecondByte) {
  struct Row {
    const char* a;
    const char* b;
    bool same;
  } rows[] = {
      {"room12.log", "ROOM12.LOG", true}, {"a", "ab", false},           {"", "", true},
      {"\x83\x41", "\x83\x61", false},    {"\x83\x41x", "\x83\x41X", true}, {"x\x83", "X\x83", true},
      {"a\x83\x61", "A\x83\x41", false},
  };
  for (const Row& row : rows) EXPECT_EQ(sameNameFolded(row.a, row.b), row.same) << row.a << " " << row.b;
}

TEST(DosDateTime, FromLocalTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  DosDateTime t = dosDateTime(testTime(1994, 5, 14, 22, 8, 13));
  EXPECT_EQ(t.date, (14 << 9) | (5 << 5) | 14);
  EXPECT_EQ(t.time, (22 << 11) | (8 << 5) | 6);  // seconds halved
  EXPECT_EQ(dosDateTime(testTime(1975, 6, 1, 0, 0, 0)).date, (0 << 9) | (1 << 5) | 1);
  EXPECT_EQ(dosDateTime(testTime(2107, 12, 31, 23, 59, 59)).date, (127 << 9) | (12 << 5) | 31);
}

class TextFileTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(chdir(box.dir().c_str()), 0);
    ASSERT_TRUE(store.recordStart());
  }
  Sandbox box;
  Store store;
  TextReader in;
  LogReader log;
  AppendFile file;
};

TEST_F(TextFileTest, ReadingDropsCarriageReturnsAndStopsAtCtrlZ) {
  box.write("a.txt", std::string("one\r\ntw\ro\r\n\x1athree\r\n"));
  ASSERT_TRUE(openForRead(store, in, "a.txt"));
  char line[256];
  EXPECT_EQ(readLine(in, line, 256), 4);
  EXPECT_STREQ(line, "one\n");
  EXPECT_EQ(readLine(in, line, 256), 4);
  EXPECT_STREQ(line, "two\n");
  EXPECT_EQ(readLine(in, line, 256), 0);
  closeFile(in);
}

TEST_F(TextFileTest, LongLinesArriveInPiecesCountedAfterCarriageReturnsGo) {
  std::string physical;
  for (int i = 0; i < 600; ++i) physical += char('a' + i % 26), physical += '\r';
  box.write("long.txt", physical + "\r\n");
  ASSERT_TRUE(openForRead(store, in, "long.txt"));
  char line[256];
  EXPECT_EQ(readLine(in, line, 256), 255);
  EXPECT_EQ(readLine(in, line, 256), 255);
  EXPECT_EQ(readLine(in, line, 256), 91);  // 90 letters and the line end
  EXPECT_EQ(readLine(in, line, 128), 0);
  closeFile(in);

  // The limit falls inside a run of bytes with no line end near it.
  box.write("plain.txt", std::string(200, 'y') + "\r\nz\r\n");
  ASSERT_TRUE(openForRead(store, in, "plain.txt"));
  EXPECT_EQ(readLine(in, line, 128), 127);
  EXPECT_EQ(readLine(in, line, 256), 74);
  EXPECT_EQ(std::string(line), std::string(73, 'y') + "\n");
  EXPECT_EQ(readLine(in, line, 256), 2);
  closeFile(in);
}

TEST_F(TextFileTest, NulBytesAreDroppedAsCarriageReturnsAre) {
  box.write("nul.txt", std::string("a\0b\r\0\nc\0", 8));
  ASSERT_TRUE(openForRead(store, in, "nul.txt"));
  char line[256];
  EXPECT_EQ(readLine(in, line, 256), 3);
  EXPECT_STREQ(line, "ab\n");
  EXPECT_EQ(readLine(in, line, 256), 1);
  EXPECT_STREQ(line, "c");
  closeFile(in);
}

// Lines of every length around what the reader takes at once, across the
// ends of its blocks, with stray CRs and NULs, read into buffers of many
// sizes: each piece is what fgets gives on the text with its CRs and NULs
// dropped.
TEST_F(TextFileTest, EveryPieceIsFgetsOnTheTextWithoutCarriageReturnsOrNuls) {
  const std::string alphabet("abcdefgh\x82\xa0\r\0", 12);
  const char* ends[] = {"\r\n", "\r\n", "\r\n", "\n", "\r\r\n", "\r"};
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  std::string data;
  while (data.size() < 300000) {
    unsigned len = next() % 140;
    for (unsigned i = 0; i < len; ++i) data += alphabet[next() % alphabet.size()];
    data += ends[next() % 6];
  }
  box.write("mixed.txt", data);
  std::string text;
  for (char c : data)
    if (c != '\r' && c != '\0') text += c;

  for (CpuPath path : {CpuPath::Best, CpuPath::Sse2, CpuPath::Plain}) {
    SCOPED_TRACE("path " + std::to_string(int(path)));
    useCpuPath(path);
    ASSERT_TRUE(openForRead(store, in, "mixed.txt"));
    const int sizes[] = {256, 65, 64, 63, 66, 2, 3, 100, 256, 129};
    char line[256];
    size_t at = 0;
    for (int i = 0;; ++i) {
      int size = sizes[i % std::size(sizes)];
      size_t stop = text.find('\n', at);
      size_t take = std::min(stop == std::string::npos ? text.size() - at : stop + 1 - at, size_t(size - 1));
      int got = readLine(in, line, size);
      ASSERT_EQ(got, int(take)) << "piece " << i << " at " << at;
      ASSERT_EQ(std::string(line, got), text.substr(at, take)) << "piece " << i;
      ASSERT_EQ(line[got], '\0');
      if (got == 0) break;
      at += take;
    }
    EXPECT_EQ(at, text.size());
    closeFile(in);
  }
  useCpuPath(CpuPath::Best);
}

// Passing over lines must leave the file where reading them one by one
// would: the lines returned are those readLine gives that begin as asked,
// whatever the lengths, CRs and NULs around them.
TEST_F(TextFileTest, LinesPassedOverAreReadAsReadLineReadsThem) {
  constexpr LineBeginnings wanted =
      beginningsOf({{"<"}, {"-- e"}, {"-- R"}, {"\x1b?m", 4, 1u << 1}, {"Number :"}, {"Numbe", 5, 1u << 3}});
  auto begins = [](const std::string& line) {
    if (line.size() >= 5 && line.compare(0, 3, "Num") == 0 && line[4] == 'e') return true;
    for (const char* head : {"<", "-- e", "-- R", "Number :"})
      if (line.rfind(head, 0) == 0) return true;
    return line.size() == 3 && line[0] == '\x1b' && line[2] == 'm';
  };
  // Line starts: plain, wanted, wanted but for a byte, wanted behind a CR
  // or a NUL that reading drops or with one inside, a lone CR; lengths
  // short, across a 64-byte look, or over 255.
  const std::string starts[] = {"a", "-", "<", "N", "\r-", std::string("\0<", 2), " ", "\r", "x",
                                "-- e", "-- R", "-- x", "-\r- e", std::string("-\0- R", 5), "--\r e",
                                std::string("-- \0R", 5), "Nu", "\x1b[m", "\x1b[33m", "-- ", std::string("\0", 1),
                                "Number :", "Number  ", "Numb\rer :", std::string("Number\0 :", 9), "Numxe", "Numbx"};
  std::string text;
  uint32_t seed = 7;
  for (int i = 0; i < 30000; ++i) {
    uint32_t r = (seed = seed * 1103515245 + 12345) >> 8;
    size_t length = (r >> 4) % 7 == 0 ? (r >> 8) % 600 : (r >> 8) % 70;
    text += starts[r % std::size(starts)] + std::string(length, char('a' + i % 26));
    if ((r >> 12) % 5 == 0) text += '\r';
    if ((r >> 14) % 50 != 0) text += '\n';
  }
  text += "\n\x1b[m";  // an attribute reset that ends the data
  box.write("a.txt", text);
  std::vector<std::string> want, got;
  char line[256];
  ASSERT_TRUE(openForRead(store, in, "a.txt"));
  for (int n; (n = readLine(in, line, 256)) > 0;)
    if (begins(std::string(line, size_t(n)))) want.emplace_back(line, size_t(n));
  closeFile(in);
  EXPECT_GT(want.size(), 1000u);
  EXPECT_EQ(want.back(), "\x1b[m");
  // Every way of passing over: the best of this machine, the AVX2 one, and
  // the one of machines without vectors.
  for (CpuPath path : {CpuPath::Best, CpuPath::Avx2, CpuPath::Plain}) {
    useCpuPath(path);
    got.clear();
    ASSERT_TRUE(openLog(store, log, "a.txt", nullptr));
    for (int n; (n = readLineBeginningWith(log, line, 256, wanted)) > 0;) got.emplace_back(line, size_t(n));
    closeFile(log);
    EXPECT_TRUE(got == want) << "path " << int(path) << ": " << got.size() << " lines against " << want.size();
  }
  useCpuPath(CpuPath::Best);
}

TEST_F(TextFileTest, WritingAppendsWithCrLf) {
  box.write("out.log", "old\r\n");
  ASSERT_TRUE(openForAppend(store, file, "out.log"));
  std::string big(200000, 'x');
  big += "\n";
  EXPECT_TRUE(writeText(file, "a\nb\n\n"));
  EXPECT_TRUE(writeText(file, big.c_str()));
  // Lines of every length up to 300 over several buffers full, so that
  // some meet the buffer's end in each way: none loses a byte or its CR.
  std::string lines;
  for (int i = 0; i < 2000; ++i) {
    std::string one(size_t(i * 7 % 301), char('a' + i % 26));
    EXPECT_TRUE(writeText(file, (one + "\n").c_str()));
    lines += one + "\r\n";
  }
  EXPECT_TRUE(closeFile(file));
  EXPECT_TRUE(store.closeAll());
  EXPECT_EQ(box.read("out.log"), "old\r\na\r\nb\r\n\r\n" + std::string(200000, 'x') + "\r\n" + lines);
}

// Files written in turns, a piece at a time, over many blocks each (the
// captures of a log): held, flushed and held again, and past a thousand
// other files kept, every byte arrives once and in order.
TEST_F(TextFileTest, PiecesInTurnsOverManyBlocksArriveWhole) {
  const char* names[] = {"chat.log", "mail.log", "topics.log"};
  std::string want[3];
  auto piece = [&](int round, int which) {
    ASSERT_TRUE(openForAppend(store, file, names[which]));
    std::string line(size_t((round * 13 + which * 7) % 400), char('a' + (round + which) % 26));
    EXPECT_TRUE(writeText(file, (line + "\n").c_str()));
    EXPECT_TRUE(closeFile(file));
    want[which] += line + "\r\n";
  };
  for (int round = 0; round < 3000; ++round)
    for (int which = 0; which < 3; ++which) piece(round, which);
  for (int i = 0; i < 1100; ++i) {
    ASSERT_TRUE(openForAppend(store, file, ("n" + std::to_string(i)).c_str()));
    EXPECT_TRUE(writeText(file, "x\n"));
    EXPECT_TRUE(closeFile(file));
    if (i % 100 == 0) piece(i, i % 3);
  }
  for (int round = 3000; round < 4000; ++round) piece(round, round % 3);
  EXPECT_TRUE(store.closeAll());
  for (int which = 0; which < 3; ++which) EXPECT_TRUE(box.read(names[which]) == want[which]) << names[which];
  EXPECT_EQ(box.read("n1099"), "x\r\n");
}

TEST_F(TextFileTest, AFullDiskIsReportedByTheLastClose) {
  ASSERT_TRUE(openForAppend(store, file, "/dev/full"));
  EXPECT_TRUE(writeText(file, "lost\n"));
  closeFile(file);
  FileLoss lost;
  EXPECT_FALSE(store.closeAll(&lost));
  
  EXPECT_EQ(lost.path, "/dev/full");
  // A whole block is written at once, and fails at once.
  ASSERT_TRUE(openForAppend(store, file, "/dev/full"));
  EXPECT_FALSE(writeText(file, std::string(70000, 'x').c_str()));
  EXPECT_FALSE(closeFile(file));
  store.closeAll();
}

TEST_F(TextFileTest, ReadingSeesWhatWasWrittenUnderAnyName) {
  box.write("Note.006", "one\r\ntwo\r\n");
  ASSERT_TRUE(openForAppend(store, file, "Note.005"));
  writeText(file, "one\n");
  closeFile(file);  // held back
  ASSERT_TRUE(openForAppend(store, file, "NOTE.005"));
  writeText(file, "two\n");
  closeFile(file);
  ASSERT_TRUE(openForAppend(store, file, "note.005"));
  writeText(file, "three\n");
  closeFile(file);
  // The stored note's text: every line after the first, as read.
  const NoteShape shape = {[](const char* line) { return line[0] == 'R'; }, [](const char*) { return false; }};
  auto textOf = [&](const char* path) {
    StoredNote* note = storedNote(store, path, shape);
    EXPECT_NE(note, nullptr) << path;
    return note ? note->text : std::vector<uint64_t>{};
  };
  auto firstOf = [](size_t n) {
    std::vector<uint64_t> hashes;
    for (const char* line : {"two\n", "three\n", "four\n", "five\n"}) hashes.push_back(lineHash(line, std::strlen(line)));
    hashes.resize(n);
    return hashes;
  };
  EXPECT_EQ(textOf("NOTE.005"), firstOf(2));
  store.closeAll();
  EXPECT_EQ(box.read("Note.005"), "one\r\ntwo\r\nthree\r\n");
  // Lines on the disk, then lines held back: read in that order.
  EXPECT_EQ(textOf("note.006"), firstOf(1));
  ASSERT_TRUE(openForAppend(store, file, "NOTE.006"));
  writeText(file, "three\nfour\nfive\n");
  closeFile(file);
  // The store holds what it read until told the file changed.
  EXPECT_EQ(textOf("Note.006"), firstOf(1));
  store.heads.byPlace.clear();
  EXPECT_EQ(textOf("Note.006"), firstOf(4));
  store.closeAll();
  EXPECT_EQ(box.read("Note.006"), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
}

TEST_F(TextFileTest, NamesResolveWithoutCase) {
  box.write("Room12.log", "x");
  box.write("Sub/Inner/Note.005", "y");
  EXPECT_EQ(store.names.resolve("room12.LOG"), "Room12.log");
  EXPECT_EQ(store.names.resolve("SUB/inner/NOTE.005"), "Sub/Inner/Note.005");
  EXPECT_EQ(store.names.resolve("sub/new.txt"), "Sub/new.txt");
  EXPECT_EQ(store.names.resolve("none/x"), "none/x");
  ASSERT_TRUE(openForAppend(store, file, "ROOM12.LOG"));
  writeText(file, "z");
  closeFile(file);
  store.closeAll();
  EXPECT_EQ(box.read("Room12.log"), "xz");
  // A name made by this process is found again without listing anew.
  ASSERT_TRUE(store.makeDirectory("ABC"));
  ASSERT_TRUE(openForAppend(store, file, "abc/def.001"));
  closeFile(file);
  EXPECT_EQ(store.names.resolve("Abc/DEF.001"), "ABC/def.001");
  store.closeAll();
}

// Messages name a file in a directory below the start directory by its
// whole path, as when the process entered board directories; a file of
// the start directory by its name. Also a kept file's loss, found later.
TEST_F(TextFileTest, AFileBelowTheStartDirectoryIsNamedByItsWholePath) {
  const std::string start = store.startDirectory();
  EXPECT_EQ(store.shownPath("telegram.log"), "telegram.log");
  EXPECT_EQ(store.shownPath("Board/N.005"), start + "/Board/N.005");
  EXPECT_EQ(store.shownPath("/dev/full"), "/dev/full");
  box.mkdir("Board");
  ASSERT_EQ(symlink("/dev/full", box.path("Board/N.005").c_str()), 0);
  ASSERT_TRUE(openForAppend(store, file, "BOARD/n.005"));
  EXPECT_EQ(shownPath(file), start + "/Board/N.005");
  EXPECT_TRUE(writeText(file, "lost\n"));
  EXPECT_TRUE(closeFile(file));  // held back: the loss shows at the end
  FileLoss lost;
  EXPECT_FALSE(store.closeAll(&lost));
  EXPECT_EQ(lost.path, start + "/Board/N.005");
  EXPECT_EQ(lost.error, ENOSPC);
}

// A full disk fails every file that still holds bytes: the message names
// the first ten and counts the rest.
TEST_F(TextFileTest, EveryFileThatLostBytesIsNamedOrCounted) {
  for (int i = 0; i < 12; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "f%02d", i);
    ASSERT_EQ(symlink("/dev/full", box.path(name).c_str()), 0);
    ASSERT_TRUE(openForAppend(store, file, name));
    EXPECT_TRUE(writeText(file, "lost\n"));
    EXPECT_TRUE(closeFile(file));  // held back
  }
  FileLoss lost;
  EXPECT_FALSE(store.closeAll(&lost));
  EXPECT_EQ(lossMessage(lost),
            "cannot write f00: No space left on device; bytes were lost in f01, f02, f03, f04, f05, f06, f07, f08, "
            "f09 and 2 more file(s) too");
  // Reported once: the next close knows of no loss.
  EXPECT_TRUE(store.closeAll());
}

// What the store knows of files goes when they change behind its back: a
// file it removes or renames is forgotten by the note heads, and after
// another program ran every listing, head and kept-copy number is.
TEST_F(TextFileTest, TheStoreForgetsWhatAnotherProgramOrItsOwnRemovalChanged) {
  const NoteShape shape{[](const char*) { return false; }, [](const char*) { return false; }};
  // The hash of the stored note's last line of text, 0 when there is none.
  auto lastLine = [&](const char* path) {
    StoredNote* note = storedNote(store, path, shape);
    return note && !note->text.empty() ? note->text.back() : uint64_t(0);
  };
  box.write("N.005", "1\r\n2\r\n3\r\nfour\r\n");
  uint64_t four = lastLine("N.005");
  ASSERT_NE(four, 0u);
  box.write("N.005", "1\r\n2\r\n3\r\nchanged\r\n");
  box.write("Other.txt", "x");
  EXPECT_EQ(lastLine("n.005"), four);  // held until something tells it
  EXPECT_EQ(store.names.resolve("OTHER.TXT"), "OTHER.TXT");     // listed before it was made
  store.nextKeptCopy("N.005") = 3;
  store.forgetCaches();
  uint64_t changed = lastLine("N.005");
  EXPECT_NE(changed, four);
  EXPECT_EQ(store.names.resolve("OTHER.TXT"), "Other.txt");
  EXPECT_EQ(store.nextKeptCopy("N.005"), 0);
  // Renamed by the store, then made anew behind its back: read anew.
  ASSERT_TRUE(store.renameFile("N.005", "N.005.1"));
  box.write("N.005", "a\r\nb\r\nc\r\nnew\r\n");
  uint64_t made = lastLine("N.005");
  EXPECT_NE(made, changed);
  EXPECT_NE(made, 0u);
}

// Kept descriptors give way when the process may open no more: a reader
// or a writer opened then still opens, and every byte held arrives.
TEST_F(TextFileTest, KeptFilesGiveWayWhenNoMoreCanBeOpened) {
  struct rlimit before;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
  struct rlimit low = before;
  low.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  for (int i = 0; i < 200; ++i) {
    ASSERT_TRUE(openForAppend(store, file, ("n" + std::to_string(i)).c_str())) << i << ": " << std::strerror(errno);
    EXPECT_TRUE(writeText(file, "x\n"));
    EXPECT_TRUE(closeFile(file));
  }
  box.write("read.txt", "line\r\n");
  bool opened = openForRead(store, in, "read.txt");
  char line[256];
  EXPECT_TRUE(opened && readLine(in, line, sizeof line) == 5);
  closeFile(in);
  EXPECT_TRUE(store.closeAll());
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);
  ASSERT_TRUE(opened);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(box.read("n" + std::to_string(i)), "x\r\n") << i;
}

// A board's directory is looked at once per run (the look counts as
// "chdir" for fault injection): found usable, it stays so; one that is
// missing or no directory is not, until it is made.
TEST_F(TextFileTest, ADirectoryFoundUsableIsNotLookedAtAgain) {
  box.mkdir("Board");
  box.write("afile", "x");
  EXPECT_TRUE(store.usableDirectory("BOARD"));
  EXPECT_FALSE(store.usableDirectory("afile"));
  EXPECT_FALSE(store.usableDirectory("none"));
  EXPECT_FALSE(store.usableDirectory(""));
  ASSERT_TRUE(store.makeDirectory("NONE"));
  EXPECT_TRUE(store.usableDirectory("none"));
  // Removed behind the store's back, it is still taken as usable: the
  // system is not asked again.
  ASSERT_EQ(rmdir(box.path("Board").c_str()), 0);
  EXPECT_TRUE(store.usableDirectory("BOARD"));
  // A store of its own asks anew.
  Store other;
  ASSERT_TRUE(other.recordStart());
  EXPECT_FALSE(other.usableDirectory("BOARD"));
}

// What the listings know must follow what this process does, and must fold
// as names fold: never the byte after a Shift-JIS lead byte.
TEST_F(TextFileTest, TheNameIndexFollowsWhatTheProcessDoes) {
  box.write("Room12.log", "a");
  box.write("ROOM12.LOG", "b");
  box.write("\x83\x41.LOG", "c");  // ア.LOG
  box.write("Keep/Note.001", "d");
  bool found = false;
  struct Row {
    const char* asked;
    const char* resolved;
    bool found;
  } rows[] = {
      {"Room12.log", "Room12.log", true},  // as written, though another folds alike
      {"ROOM12.LOG", "ROOM12.LOG", true},
      {"\x83\x41.log", "\x83\x41.LOG", true},
      {"\x83\x61.LOG", "\x83\x61.LOG", false},  // ヂ.LOG is another name
      {"keep/NOTE.001", "Keep/Note.001", true},
      {"keep/none/x", "Keep/none/x", false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(store.names.resolve(row.asked, &found), row.resolved) << row.asked;
    EXPECT_EQ(found, row.found) << row.asked;
  }
  ASSERT_TRUE(openForAppend(store, file, "keep/new.001"));
  closeFile(file);
  EXPECT_EQ(store.names.resolve("KEEP/NEW.001", &found), "Keep/new.001");
  EXPECT_TRUE(found);
  ASSERT_TRUE(store.removeFile("KEEP/NEW.001"));
  EXPECT_EQ(store.names.resolve("keep/New.001", &found), "Keep/New.001");
  EXPECT_FALSE(found);
  ASSERT_TRUE(store.renameFile("keep/note.001", "Keep/Note.001.1"));
  EXPECT_EQ(store.names.resolve("KEEP/NOTE.001.1", &found), "Keep/Note.001.1");
  EXPECT_TRUE(found);
  EXPECT_FALSE(store.fileExists("keep/note.001"));
  store.closeAll();
}
}  // namespace
