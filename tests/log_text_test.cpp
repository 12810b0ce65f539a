// Logs whose text is UTF-8: telling them from Shift-JIS, converting them as
// they are read, and the content hash the ledger knows logs by.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "capture_cases.h"
#include "store/log_filter.h"
#include "store/log_look.h"
#include "store/store.h"
#include "store/text_files.h"
#include "support/sandbox.h"
#include "text/content_hash.h"
#include "text/cpu_paths.h"
#include "text/utf8_log.h"

namespace {
LogText textOf(const std::string& bytes) {
  Utf8Look look;
  lookUtf8(look, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return logTextOf(look);
}

uint64_t hashOf(const std::string& bytes, size_t piece = std::string::npos) {
  ContentHash h;
  startHash(h);
  for (size_t at = 0; at < bytes.size(); at += piece) addToHash(h, bytes.data() + at, std::min(piece, bytes.size() - at));
  return hashValue(h);
}

std::string toShiftJis(const std::string& utf8, long* substituted = nullptr, size_t piece = std::string::npos) {
  Utf8ToShiftJis conv;
  EXPECT_TRUE(openUtf8ToShiftJis(conv));
  std::string out;
  for (size_t at = 0;; at += piece) {
    size_t n = at < utf8.size() ? std::min(piece, utf8.size() - at) : 0;
    std::string buf(shiftJisRoom(n), '\0');
    bool last = at + n >= utf8.size();
    buf.resize(utf8ToShiftJis(conv, utf8.data() + (at < utf8.size() ? at : 0), n, buf.data(), last));
    out += buf;
    if (last) break;
  }
  if (substituted) *substituted = conv.substituted;
  closeUtf8ToShiftJis(conv);
  return out;
}

// Enough characters of three bytes to tell UTF-8 by.
const std::string kEnough = "日本語です。漢字かな\n";

TEST(LogText, ToldFromContent) {
  struct Row {
    const char* what;
    std::string bytes;
    LogText text;
  } rows[] = {
      {"ASCII only", "hello\r\n\x1b[33mhi\x1b[m\r\n", LogText::ShiftJis},
      {"Japanese in UTF-8", "[a] 日本語です。漢字かな\r\n", LogText::Utf8},
      {"too little of it to tell", "[a] 日本語です\r\n", LogText::ShiftJis},
      {"emoji", "[a] " + std::string(8, ' ') + "\xf0\x9f\x98\x80日本語です。漢字\r\n", LogText::Utf8},
      {"two-byte UTF-8 only, as half-width katakana pairs look", "caf\xc3\xa9\r\n", LogText::ShiftJis},
      {"UTF-8, then Shift-JIS", kEnough + sj("日本語\r\n"), LogText::Mixed},
      {"Shift-JIS, then UTF-8: the filter's to find", sj("日本語\r\n") + kEnough + kEnough, LogText::ShiftJis},
      {"UTF-8 cut off in its last character", kEnough + "日本\xe8\xaa", LogText::Utf8},
      {"an overlong form", kEnough + "\xc0\xaf", LogText::Mixed},
      {"a surrogate", kEnough + "\xed\xa0\x80", LogText::Mixed},
  };
  for (const Row& row : rows) EXPECT_EQ(textOf(row.bytes), row.text) << row.what;
}

// A line of a mixed log is UTF-8 only when it must be: Shift-JIS where it
// could be either.
TEST(LogText, EachLineOfAMixedLogIsToldByItself) {
  struct Row {
    const char* what;
    std::string line;
    bool utf8;
  } rows[] = {
      {"one Japanese character", "[a] 日\r\n", true},
      {"an emoji", "\xf0\x9f\x98\x80\n", true},
      {"Shift-JIS", sj("[a] 日本語\r\n"), false},
      {"ASCII, the same in both", "-- exit --\r\n", false},
      {"two-byte UTF-8 only, as half-width katakana pairs look", "caf\xc3\xa9\r\n", false},
      {"UTF-8 with one Shift-JIS character", "[a] 日本" + sj("語") + "\r\n", false},
      {"cut off in its last character", "[a] 日\xe6\x9c", false},
      {"empty", "", false},
  };
  for (const Row& row : rows) EXPECT_EQ(isUtf8Line(row.line.data(), row.line.size()), row.utf8) << row.what;
}

// Every Shift-JIS character, alone and in the company of every other kind
// of text a log holds: none is ever taken for UTF-8. (A level-2 kanji and a
// half-width katakana after it do read as one UTF-8 character; the line with
// each of them shows that one is not enough.)
TEST(LogText, ShiftJisTextIsNeverTakenForUtf8) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  ASSERT_NE(cd, iconv_t(-1));
  std::vector<std::string> characters;
  for (int lead = 0x81; lead <= 0xfc; ++lead) {
    if (lead > 0x9f && lead < 0xe0) continue;
    for (int trail = 0x40; trail <= 0xfc; ++trail) {
      char in[2] = {char(lead), char(trail)}, out[8];
      char* ip = in;
      char* op = out;
      size_t il = 2, ol = sizeof out;
      if (iconv(cd, &ip, &il, &op, &ol) != size_t(-1)) characters.emplace_back(in, 2);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  ASSERT_GT(characters.size(), 7000u);
  std::vector<std::string> after = {"\r\n", sj("です。\r\n"), sj("ｶﾀｶﾅ\r\n"), sj("、漢字\r\n"), sj("カナ\r\n")};
  for (int kana = 0xa1; kana <= 0xdf; ++kana) after.push_back(std::string(1, char(kana)) + "\r\n");
  for (const std::string& c : characters)
    for (const std::string& a : after)
      for (const std::string& before : {std::string("[a] "), sj("[a] これは"), sj("ｱ"), sj("漢字"), c})
        ASSERT_EQ(textOf(before + c + a), LogText::ShiftJis) << std::hex << before << c << a;
  // Text of every kind at once, as a log holds it.
  std::string mixed = sj("-- 電報が届きました --\n[メール送信]\nﾃｽﾄ ｶﾀｶﾅ ｱｲｳ ひらがな カタカナ 漢字 ０１２ ＡＢＣ ■□◆ 〓 ΑΒΓ АБВ\n");
  EXPECT_EQ(textOf(mixed), LogText::ShiftJis);
  // Nor is any of it, however long, taken for UTF-8 text in mid-log.
  std::string all;
  for (const std::string& c : characters)
    for (const std::string& a : after) all += sj("[a] ") + c + a + c + c + sj("ｱ") + c;
  EXPECT_FALSE(holdsUtf8Passage(all.data(), all.size()));
  EXPECT_FALSE(holdsUtf8Passage(mixed.data(), mixed.size()));
}

// A log told Shift-JIS by its start may go on in UTF-8 (a session of a
// terminal switched to UTF-8, appended to it).
TEST(LogText, Utf8TextAfterShiftJisIsFound) {
  std::string host = sj("メニュー: 漢字かな\r\n");
  std::string bytes;
  while (bytes.size() < 100000) bytes += host;
  EXPECT_FALSE(holdsUtf8Passage(bytes.data(), bytes.size()));
  std::string withUtf8 = bytes + "[a] " + kEnough + "[b] " + kEnough;
  EXPECT_TRUE(holdsUtf8Passage(withUtf8.data(), withUtf8.size()));
  // Too little to tell, as at the start of a log.
  std::string little = bytes + "[a] 日本語です\r\n";
  EXPECT_FALSE(holdsUtf8Passage(little.data(), little.size()));
}

TEST(Utf8ToShiftJis, ConvertsAndMarksWhatShiftJisCannotSay) {
  long substituted = 0;
  EXPECT_EQ(toShiftJis("[a] 日本語ｶﾀｶﾅ\r\n", &substituted), sj("[a] 日本語ｶﾀｶﾅ\r\n"));
  EXPECT_EQ(substituted, 0);
  // An emoji and a Korean syllable have no Shift-JIS form.
  EXPECT_EQ(toShiftJis("a\xf0\x9f\x98\x80" "b\xea\xb0\x80" "c", &substituted), "a\x81\xac" "b\x81\xac" "c");
  EXPECT_EQ(substituted, 2);
  // The wave dash only Shift-JIS maps, and a character cut off at the end.
  EXPECT_EQ(toShiftJis("\xe3\x80\x9c" "x\xe6\x97", &substituted), "\x81\x60x\x81\xac");
  EXPECT_EQ(substituted, 1);
}

TEST(Utf8ToShiftJis, CharactersSplitAcrossReadsConvertTheSame) {
  std::string text = "-- 電報が届きました --\r\n\xf0\x9f\x98\x80 ｱ日本\r\n";
  std::string whole = toShiftJis(text);
  for (size_t piece = 1; piece < 8; ++piece) EXPECT_EQ(toShiftJis(text, nullptr, piece), whole) << piece;
}

TEST(ContentHash, IsTheSameInAnyPiecesAndTellsEveryByte) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += char(i * 7 + i / 256);
  uint64_t whole = hashOf(text);
  for (size_t piece : {1u, 3u, 63u, 64u, 65u, 1000u}) EXPECT_EQ(hashOf(text, piece), whole) << piece;
  // Every byte counts, wherever it is, and so does the length.
  for (size_t at : {size_t(0), size_t(63), size_t(1024), text.size() - 1}) {
    std::string changed = text;
    changed[at] ^= 1;
    EXPECT_NE(hashOf(changed), whole) << at;
  }
  EXPECT_NE(hashOf(text + '\0'), whole);
  EXPECT_NE(hashOf(""), hashOf(std::string(1, '\0')));
  // Ledgers hold these values: a change of the function, or a path of the
  // processor that computes another, would make every log look new.
  for (CpuPath path : {CpuPath::Plain, CpuPath::Sse2, CpuPath::Avx2, CpuPath::Best}) {
    useCpuPath(path);
    EXPECT_EQ(hashOf(text), 0x2f9f857b987696a6u) << std::hex << hashOf(text);
    EXPECT_EQ(hashOf(text, 100), 0x2f9f857b987696a6u);
  }
}

// A grown log: the look takes the hash of each first part the ledger may
// know on its one way through the log, and the pass reads on from there,
// from the first line that begins at or after it, with the hash going on
// to the value of the whole log.
TEST(LogLook, HashesEachFirstPartOnTheWayAndTheReaderGoesOnFromThere) {
  Sandbox box;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(box.dir().c_str()), 0);
  std::string text;
  for (int i = 0; text.size() < 200000; ++i) text += "line " + std::to_string(i) + std::string(size_t(i % 90), 'x') + "\r\n";
  box.write("A.LOG", text);
  size_t lineStart = text.find('\n', 70000) + 1;
  std::vector<uint64_t> sizes = {1, 65535, 65536, 70000, lineStart, lineStart + 1, 150001, text.size(), text.size() + 5};
  LogLook look;
  ASSERT_EQ(lookAtLog("A.LOG", false, look, sizes), 0);
  EXPECT_FALSE(look.hashed);
  ASSERT_EQ(look.prefixes.size(), 7u);
  for (const LogPrefix& prefix : look.prefixes) {
    SCOPED_TRACE(prefix.size);
    EXPECT_EQ(prefix.hash, hashOf(text.substr(0, prefix.size)));
    Store store;
    ASSERT_TRUE(store.recordStart());
    LogFilter filter;
    ASSERT_TRUE(startLogFilter(filter, LogText::ShiftJis));
    filter.hash = prefix.state;
    LogReader log;
    ASSERT_TRUE(openLog(store, log, "A.LOG", &filter, prefix.size));
    std::string read;
    char line[256];
    for (int n; (n = readLine(log, line, sizeof line)) > 0;) read.append(line, size_t(n));
    closeFile(log);
    size_t from = text[prefix.size - 1] == '\n' ? prefix.size : text.find('\n', prefix.size) + 1;
    std::string want;
    for (char c : text.substr(from))
      if (c != '\r') want += c;
    EXPECT_TRUE(read == want) << read.size() << " bytes read, " << want.size() << " wanted";
    EXPECT_EQ(hashValue(filter.hash), hashOf(text));
    EXPECT_EQ(filter.hash.total, text.size());
  }
  ASSERT_EQ(chdir(here), 0);
}

// The log reader ends the data at the first Ctrl-Z, and the filter of a
// Shift-JIS log finds UTF-8 text further on and converts its lines (the
// one before the passage that tells it too), in whichever read block they
// fall and on every path, while the hash still sees every byte as the disk
// gave it: a Ctrl-Z missed would let text after it be cut.
TEST(LogReader, FindsTheEndMarkAndUtf8LinesWhereverTheyAreAndHashesAlike) {
  Sandbox box;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(box.dir().c_str()), 0);
  std::string host = sj("メニュー: 漢字かな\r\n");
  std::string text;
  while (text.size() < 200000) text += host;
  const std::string utf8 = std::string("[c] \xf0\x9f\x98\x80\n") + host + host + "[a] " + kEnough + "[b] " + kEnough;
  const std::string converted = "[c] \x81\xac\n" + host + host + sj("[a] " + kEnough + "[b] " + kEnough);
  for (CpuPath path : {CpuPath::Plain, CpuPath::Sse2, CpuPath::Avx2, CpuPath::Best}) {
    useCpuPath(path);
    for (size_t near : {size_t(0), size_t(62), size_t(65535), size_t(65536), size_t(150000), text.size() - 1})
      for (unsigned which : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE("path " + std::to_string(int(path)) + ", near " + std::to_string(near) + ", case " +
                     std::to_string(which));
        size_t at = near - near % host.size();  // UTF-8 lines begin where a line begins
        std::string bytes = text, want = text;
        if (which & 2) {
          bytes.insert(at, utf8);
          want.insert(at, converted);
        }
        if (which & 1) {
          bytes.insert(at + ((which & 2) ? 1 : 0), "\x1a");
          want.insert(at + ((which & 2) ? 1 : 0), "\x1a");
        }
        box.write("A.LOG", bytes);
        LogLook look;
        ASSERT_EQ(lookAtLog("A.LOG", false, look), 0);
        EXPECT_EQ(look.text, LogText::ShiftJis);
        Store store;
        ASSERT_TRUE(store.recordStart());
        LogFilter filter;
        ASSERT_TRUE(startLogFilter(filter, look.text));
        LogReader log;
        ASSERT_TRUE(openLog(store, log, "A.LOG", &filter));
        std::string read;
        char line[256];
        for (int n; (n = readLine(log, line, sizeof line)) > 0;) read.append(line, size_t(n));
        want = want.substr(0, (which & 1) ? want.find('\x1a') : want.size());
        want.erase(std::remove(want.begin(), want.end(), '\r'), want.end());
        EXPECT_TRUE(read == want) << read.size() << " bytes read, " << want.size() << " wanted";
        EXPECT_EQ(log.endMark, (which & 1) != 0);
        // (With a mark inside it, the UTF-8 text may or may not be in a block
        // read: either is right.)
        if (which != 3) {
          EXPECT_EQ(filter.byLine, which == 2);
        }
        if (which == 2) {
          EXPECT_EQ(filter.utf8Lines, 3);
          EXPECT_EQ(filter.utf8.substituted, 1);
        }
        closeFile(log);
        stopLogFilter(filter);
        if (!(which & 1)) {
          EXPECT_EQ(hashValue(filter.hash), hashOf(bytes));
        }
      }
  }
  useCpuPath(CpuPath::Best);
  ASSERT_EQ(chdir(here), 0);
}

// A line longer than the filter's buffer, and a reader that leaves little
// room: each line still converts whole and in order.
TEST(LogReader, LongUtf8LinesOfAMixedLogConvertInPieces) {
  Sandbox box;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(box.dir().c_str()), 0);
  std::string longUtf8, longSj;
  for (int i = 0; i < 30000; ++i) longUtf8 += "日";
  for (int i = 0; i < 30000; ++i) longSj += sj("日");
  std::string bytes = sj("漢字\n") + kEnough + kEnough + longUtf8 + "\n" + longSj + "\n";
  std::string want = sj("漢字\n" + kEnough + kEnough) + longSj + "\n" + longSj + "\n";
  box.write("A.LOG", bytes);
  LogFilter filter;
  ASSERT_TRUE(startLogFilter(filter, LogText::Mixed));
  int fd = open("A.LOG", O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string read;
  char piece[shiftJisRoom(3)];
  for (ssize_t n; (n = readThroughFilter(filter, fd, piece, sizeof piece)) > 0;) read.append(piece, size_t(n));
  close(fd);
  stopLogFilter(filter);
  EXPECT_TRUE(read == want) << read.size() << " bytes read, " << want.size() << " wanted";
  EXPECT_EQ(hashValue(filter.hash), hashOf(bytes));
  ASSERT_EQ(chdir(here), 0);
}

TEST(Utf8Log, AUtf8LogIsCutAsShiftJisAndTheUserIsTold) {
  Sandbox box;
  box.write("A.LOG", dos("-- entering room\n[a] 日本語\xf0\x9f\x98\x80\n" + kEnough + "-- exit --\n"));
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("chat.log"), stampLine() + logOf("[a] 日本語〓\n"));
  EXPECT_EQ(box.read("A.LOG").substr(0, 16), "-- entering room");  // the log itself is not changed
  EXPECT_EQ(r.err, "snipwell: " + box.path("A.LOG") +
                       " was UTF-8 and was cut as Shift-JIS; 1 character(s) without a Shift-JIS form became the "
                       "geta mark\n");
}

std::string mixedMessage(const Sandbox& box, int lines, int substituted) {
  return "snipwell: " + box.path("A.LOG") + " holds Shift-JIS and UTF-8 lines; it was cut line by line, " +
         std::to_string(lines) + " UTF-8 line(s) converted to Shift-JIS; " + std::to_string(substituted) +
         " character(s) without a Shift-JIS form became the geta mark\n";
}

TEST(Utf8Log, AHalfUtf8LogIsCutLineByLine) {
  Sandbox box;
  std::string log = dos("-- entering room\n[a] " + kEnough) + logOf("[b] 日本語\n-- exit --\n");
  box.write("A.LOG", log);
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("chat.log"), stampLine() + logOf("[a] " + kEnough + "[b] 日本語\n"));
  EXPECT_EQ(r.err, mixedMessage(box, 1, 0));
}

TEST(Utf8Log, Utf8TextAfterShiftJisIsConvertedAndTheUserIsTold) {
  Sandbox box;
  std::string utf8 = "[a] " + kEnough + "[a] " + kEnough;
  std::string log = logOf("-- entering room\n[b] 日本語\n") + dos(utf8 + "[a] \xf0\x9f\x98\x80\n-- exit --\n");
  box.write("A.LOG", log);
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("chat.log"), stampLine() + logOf("[b] 日本語\n" + utf8 + "[a] 〓\n"));
  EXPECT_EQ(r.err, mixedMessage(box, 3, 1));
  // The ledger knows it by its bytes as they are: the next run passes over it.
  RunResult again = box.run({"A.LOG"});
  EXPECT_NE(again.out.find("Already cut on "), std::string::npos) << again.out;
  // A plain Shift-JIS log says nothing.
  box.write("B.LOG", logOf("-- entering room\n[b] 日本語\n-- exit --\n"));
  EXPECT_EQ(box.run({"B.LOG"}).err, "");
}

std::string readWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sample log, a session of every kind of piece, as a terminal recorded
// it in UTF-8.
std::string sampleInUtf8() {
  std::string sample = readWhole(SNIPWELL_SOURCE_DIR "/examples/SAMPLE.LOG");
  iconv_t cd = iconv_open("UTF-8", "CP932");
  EXPECT_NE(cd, iconv_t(-1));
  std::string out(sample.size() * 2, '\0');
  char* in = sample.data();
  char* to = out.data();
  size_t inLeft = sample.size(), outLeft = out.size();
  EXPECT_NE(iconv(cd, &in, &inLeft, &to, &outLeft), size_t(-1));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Every line of `a` that `pick` chooses, with the same line of `b` for the others.
std::string lineByLine(const std::string& a, const std::string& b, bool (*pick)(int)) {
  std::string out;
  size_t atA = 0, atB = 0;
  for (int line = 0; atA < a.size(); ++line) {
    size_t endA = std::min(a.find('\n', atA), a.size() - 1) + 1;
    size_t endB = std::min(b.find('\n', atB), b.size() - 1) + 1;
    out += pick(line) ? a.substr(atA, endA - atA) : b.substr(atB, endB - atB);
    atA = endA;
    atB = endB;
  }
  return out;
}

// What a cut leaves: the files but the log, the screen and the exit code,
// the start directory's path taken out.
struct Cut {
  Files files;
  std::string out;
  int code;
  std::string err;
};

// An archive of one member without the time of its cut: the header that
// holds the time (and the checksums over it), then the member's bytes.
std::string withoutTime(const std::string& bytes) {
  bool levelTwo = bytes.size() > 22 && bytes.compare(2, 3, "-lh") == 0 && bytes[20] == 2;
  if (!levelTwo) return bytes;
  size_t header = size_t(static_cast<unsigned char>(bytes[0])) | size_t(static_cast<unsigned char>(bytes[1])) << 8;
  return "archive member of " + std::to_string(header) + "-byte header: " + bytes.substr(header);
}

Cut cutAlone(const std::string& log, const std::vector<std::string>& options) {
  Sandbox box;
  box.write("A.LOG", log);
  std::vector<std::string> args = options;
  args.push_back("A.LOG");
  RunResult r = box.run(args);
  Cut cut{box.files(), r.out, r.code, r.err};
  cut.files.erase("A.LOG");
  for (auto& [name, bytes] : cut.files) bytes = withoutTime(bytes);
  for (std::string* text : {&cut.out, &cut.err})
    for (size_t at; (at = text->find(box.dir())) != std::string::npos;) text->replace(at, box.dir().size(), "{dir}");
  return cut;
}

// A log in two encodings gives the files of the same log all in Shift-JIS.
TEST(Utf8Log, ALogInTwoEncodingsIsCutAsTheSameLogAllInShiftJis) {
  const std::string sample = readWhole(SNIPWELL_SOURCE_DIR "/examples/SAMPLE.LOG");
  const std::string utf8 = sampleInUtf8();
  ASSERT_NE(utf8, sample);
  struct Row {
    const char* what;
    std::string mixed;
    std::string shiftJis;
  } rows[] = {
      {"a UTF-8 session after a Shift-JIS one", sample + utf8, sample + sample},
      {"a Shift-JIS session after a UTF-8 one", utf8 + sample, sample + sample},
      {"lines that alternate", lineByLine(sample, utf8, [](int line) { return line % 2 == 0; }), sample},
      {"runs of three lines", lineByLine(utf8, sample, [](int line) { return line / 3 % 2 == 0; }), sample},
  };
  for (const Row& row : rows)
    for (const std::vector<std::string>& options : {std::vector<std::string>{"-t"}, {"-e"}}) {
      SCOPED_TRACE(std::string(row.what) + ", " + options.back());
      Cut mixed = cutAlone(row.mixed, options);
      Cut plain = cutAlone(row.shiftJis, options);
      EXPECT_EQ(mixed.code, 0);
      EXPECT_EQ(mixed.code, plain.code);
      EXPECT_GT(mixed.files.size(), 3u);
      EXPECT_TRUE(mixed.files == plain.files);
      for (const auto& [name, bytes] : plain.files)
        EXPECT_EQ(mixed.files[name], bytes) << name;
      EXPECT_EQ(mixed.out, plain.out);
      EXPECT_EQ(plain.err, "");
      EXPECT_EQ(mixed.err.rfind("snipwell: {dir}/A.LOG holds Shift-JIS and UTF-8 lines; it was cut line by line, ", 0),
                0u)
          << mixed.err;
    }
}
}  // namespace
