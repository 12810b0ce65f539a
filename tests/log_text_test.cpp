// Logs whose text is UTF-8: telling them from Shift-JIS, converting them as
// they are read, and the content hash the ledger knows logs by.
#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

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
      {"UTF-8, then Shift-JIS", kEnough + sj("日本語\r\n"), LogText::HalfUtf8},
      {"Shift-JIS, then UTF-8", sj("日本語\r\n") + kEnough, LogText::ShiftJis},
      {"UTF-8 cut off in its last character", kEnough + "日本\xe8\xaa", LogText::Utf8},
      {"an overlong form", kEnough + "\xc0\xaf", LogText::HalfUtf8},
      {"a surrogate", kEnough + "\xed\xa0\x80", LogText::HalfUtf8},
  };
  for (const Row& row : rows) EXPECT_EQ(textOf(row.bytes), row.text) << row.what;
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

// The log reader ends the data at the first Ctrl-Z and its filter notices
// UTF-8 text in a Shift-JIS log, in whichever read block they fall and on
// every path, while the hash still sees every byte as the disk gave it: a
// Ctrl-Z missed would let text after it be cut.
TEST(LogReader, FindsTheEndMarkAndUtf8TextWhereverTheyAreAndHashesAlike) {
  Sandbox box;
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(box.dir().c_str()), 0);
  std::string host = sj("メニュー: 漢字かな\r\n");
  std::string text;
  while (text.size() < 200000) text += host;
  for (CpuPath path : {CpuPath::Plain, CpuPath::Sse2, CpuPath::Avx2, CpuPath::Best}) {
    useCpuPath(path);
    for (size_t at : {size_t(0), size_t(62), size_t(65535), size_t(65536), size_t(150000), text.size() - 1})
      for (unsigned which : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE("path " + std::to_string(int(path)) + ", at " + std::to_string(at) + ", case " +
                     std::to_string(which));
        std::string bytes = text;
        if (which & 2) bytes.insert(at, std::string("[a] ") + kEnough + "[b] " + kEnough);
        if (which & 1) bytes.insert(at + ((which & 2) ? 1 : 0), "\x1a");
        box.write("A.LOG", bytes);
        Store store;
        ASSERT_TRUE(store.recordStart());
        LogFilter filter;
        ASSERT_TRUE(startLogFilter(filter, LogText::ShiftJis));
        LogReader log;
        ASSERT_TRUE(openLog(store, log, "A.LOG", &filter));
        std::string read;
        char line[256];
        for (int n; (n = readLine(log, line, sizeof line)) > 0;) read.append(line, size_t(n));
        std::string want;
        size_t mark = (which & 1) ? bytes.find('\x1a') : bytes.size();
        for (char c : bytes.substr(0, mark))
          if (c != '\r') want += c;
        EXPECT_TRUE(read == want) << read.size() << " bytes read, " << want.size() << " wanted";
        EXPECT_EQ(log.endMark, (which & 1) != 0);
        // (With a mark inside it, the UTF-8 text may or may not be in a block
        // read: either is right.)
        if (which != 3) {
          EXPECT_EQ(filter.utf8Found, which == 2);
        }
        closeFile(log);
        if (!(which & 1)) {
          EXPECT_EQ(hashValue(filter.hash), hashOf(bytes));
        }
      }
  }
  useCpuPath(CpuPath::Best);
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

TEST(Utf8Log, AHalfUtf8LogIsCutAsShiftJisUnconverted) {
  Sandbox box;
  std::string log = dos("-- entering room\n[a] " + kEnough) + logOf("[b] 日本語\n-- exit --\n");
  box.write("A.LOG", log);
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("chat.log"), stampLine() + dos("[a] " + kEnough) + logOf("[b] 日本語\n"));
  EXPECT_EQ(r.err, "snipwell: " + box.path("A.LOG") + " is UTF-8 only in part; it is cut as Shift-JIS, unconverted\n");
}

TEST(Utf8Log, Utf8TextAfterShiftJisIsCutUnconvertedAndTheUserIsTold) {
  Sandbox box;
  std::string utf8 = "[a] " + kEnough + "[a] " + kEnough;
  std::string log = logOf("-- entering room\n[b] 日本語\n") + dos(utf8 + "-- exit --\n");
  box.write("A.LOG", log);
  RunResult r = box.run({"A.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(box.read("chat.log"), stampLine() + logOf("[b] 日本語\n") + dos(utf8));
  EXPECT_EQ(r.err, "snipwell: " + box.path("A.LOG") +
                       " holds UTF-8 text after Shift-JIS text; it is cut as Shift-JIS, unconverted\n");
  // A plain Shift-JIS log says nothing.
  box.write("B.LOG", logOf("-- entering room\n[b] 日本語\n-- exit --\n"));
  EXPECT_EQ(box.run({"B.LOG"}).err, "");
}
}  // namespace
