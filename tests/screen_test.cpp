// The screen on a UTF-8 terminal: the converter on its own, and the program
// run on a pseudo-terminal against the same run into a pipe.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "text/utf8_screen.h"
#include "scan/notice.h"
#include "support/sandbox.h"

namespace {
// The converter fed `pieces` one after the other, then ended.
std::string convert(const std::vector<std::string>& pieces) {
  Utf8Screen screen;
  if (!openUtf8Screen(screen)) throw std::runtime_error("no Shift-JIS converter");
  std::string out;
  for (const std::string& piece : pieces) {
    std::string buf(utf8Room(piece.size()), '\0');
    out.append(buf.data(), toUtf8(screen, piece.data(), piece.size(), buf.data()));
  }
  std::string buf(utf8Room(0), '\0');
  out.append(buf.data(), endUtf8(screen, buf.data()));
  closeUtf8Screen(screen);
  return out;
}

std::string convert(const std::string& text) { return convert(std::vector<std::string>{text}); }

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct Case {
  const char* what;
  std::string in;
  std::string out;
};

std::vector<Case> cases() {
  return {
      {"ASCII and escapes", "\x1b[33mNumber : 12\x1b[0m\n", "\x1b[33mNumber : 12\x1b[0m\n"},
      {"a notice", "\x1b[36m" + sj("<掲示板.ニュース>") + "\n\x1b[0m", "\x1b[36m<掲示板.ニュース>\n\x1b[0m"},
      {"hiragana and kanji", sj("日本語のテキスト"), "日本語のテキスト"},
      {"a trail byte in ASCII range", sj("表示") + "\\", "表示\\"},
      {"half-width katakana", sj("ｶﾀｶﾅ"), "ｶﾀｶﾅ"},
      {"NEC circled number", "\x87\x40", "①"},
      {"pair that does not convert", "a\x85\x40" "b", "a\x85\x40" "b"},
      {"single bytes that do not convert", "\x80\xa0\xfd\xfe\xff\n", "\x80\xa0\xfd\xfe\xff\n"},
      {"lead byte before a line end", "x\x93\n", "x\x93\n"},
      {"lead byte before an escape", "\x93\x1b[0m", "\x93\x1b[0m"},
      {"lead byte at the very end", "ab\x93", "ab\x93"},
      {"UTF-8 path", "/home/太郎/logs/" + sj("日本語") + ".LOG", "/home/太郎/logs/日本語.LOG"},
      {"UTF-8 at the very end", "/srv/太郎", "/srv/太郎"},
      {"UTF-8 before a letter", "日本A", "日本A"},
      {"long UTF-8 run", repeat("太郎", 40) + "\n", repeat("太郎", 40) + "\n"},
      // Well-formed UTF-8 too, but two-byte UTF-8 is not trusted.
      {"half-width pair", sj("ﾄｳ") + " ", "ﾄｳ "},
      // E8 80 83 reads as UTF-8, but 83 takes the "@" after it as its trail.
      {"Shift-JIS that looks like UTF-8", sj("閠ァ"), "閠ァ"},
      {"Shift-JIS that looks like overlong UTF-8", sj("烙ｱ "), "烙ｱ "},
  };
}

TEST(Utf8Screen, ConvertsShiftJisCharacters) {
  for (const Case& c : cases()) EXPECT_EQ(convert(c.in), c.out) << c.what;
}

TEST(Utf8Screen, CharactersSplitAcrossWritesConvertTheSame) {
  std::vector<std::string> inputs;
  for (const Case& c : cases()) inputs.push_back(c.in);
  // Random texts made of the bytes that matter to the reading.
  const unsigned char kBytes[] = {'a', '\n', 0x1b, '@', 0x5c, 0x7f, 0x80, 0x81, 0x83, 0x88, 0x9f, 0xa0,
                                  0xa4, 0xb3, 0xbf, 0xc4, 0xdf, 0xe0, 0xe5, 0xe8, 0xed, 0xef, 0xf0, 0xfc};
  std::mt19937 rng(54);
  for (int i = 0; i < 300; ++i) {
    std::string text(rng() % 24, '\0');
    for (char& ch : text) ch = char(kBytes[rng() % sizeof kBytes]);
    inputs.push_back(text);
  }
  for (const std::string& in : inputs) {
    std::string whole = convert(in);
    for (size_t cut = 1; cut < in.size(); ++cut)
      ASSERT_EQ(convert({in.substr(0, cut), in.substr(cut)}), whole) << testing::PrintToString(in) << " cut at " << cut;
    std::vector<std::string> bytes;
    for (char ch : in) bytes.push_back(std::string(1, ch));
    ASSERT_EQ(convert(bytes), whole) << testing::PrintToString(in);
  }
}

TEST(Utf8Screen, KnowsTheUtf8CodesetNames) {
  struct Row {
    const char* codeset;
    bool utf8;
  } rows[] = {{"UTF-8", true},  {"utf8", true},           {"UTF8", true},    {"ANSI_X3.4-1968", false},
              {"EUC-JP", false}, {"UTF-16", false},       {"UTF-", false},   {"", false}};
  for (const Row& row : rows) EXPECT_EQ(isUtf8Codeset(row.codeset), row.utf8) << row.codeset;
  EXPECT_FALSE(isUtf8Codeset(nullptr));
}

// Text and "%s" alone are joined by hand; every other format, and a text
// longer than the small buffer, goes to vsnprintf with its arguments whole.
TEST(Screen, PrintfJoinsTextsAndFormatsTheRest) {
  std::string longText(1500, 'x');
  testing::internal::CaptureStdout();
  screenPrintf("%s%s", "log:", "line\n");
  screenPrintf("File:%s\n", longText.c_str());
  screenPrintf("%s %d%%|%5s|\n", "done", 7, "ab");
  screenPrintf("100%%\n");
  screenFlush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "log:line\nFile:" + longText + "\ndone 7%|   ab|\n100%\n");
}

// A notice is put together in one piece, but for a text longer than a line.
TEST(Screen, NoticesWithAndWithoutTheirColours) {
  std::string longText(300, 'n');
  testing::internal::CaptureStdout();
  printNotice(false, kColourTopicMail, "** Found Topic **");
  printNotice(true, kColourTopicMail, "** Found Topic **");
  printNotice(false, kColourBoard, "<board>", false);
  printNotice(false, kColourArchive, longText.c_str());
  printNotice(true, kColourArchive, longText.c_str(), false);
  screenFlush();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\x1b[35m** Found Topic **\n\x1b[0m** Found Topic **\n\x1b[36m<board>\x1b[0m\x1b[31m" + longText +
                "\n\x1b[0m" + longText);
}

// The program on a pseudo-terminal: standard output and error both go to
// it, as in an interactive shell.
RunResult runOnTerminal(const std::string& cwd, const std::vector<std::string>& args,
                        const std::vector<std::string>& env) {
  std::vector<std::string> argStore{programPath()};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore{"PATH=/usr/bin:/bin", "TZ=UTC"};
  envStore.insert(envStore.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  struct termios raw {};
  cfmakeraw(&raw);  // no "\n" to CR LF on the way out
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, &raw, nullptr);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) {
    if (chdir(cwd.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  RunResult result;
  char buf[4096];
  for (;;) {
    ssize_t n = read(master, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // EIO once the program has closed the terminal
    result.out.append(buf, size_t(n));
  }
  close(master);
  int status = 0;
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

bool haveUtf8Locale() {
  locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
  if (l == locale_t(0)) return false;
  freelocale(l);
  return true;
}

// Some containers have no pseudo-terminals at all.
bool haveTerminals() {
  int master, slave;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return false;
  close(master);
  close(slave);
  return true;
}

#define NEED_UTF8_TERMINAL()                                              \
  do {                                                                    \
    if (!haveUtf8Locale()) GTEST_SKIP() << "no C.UTF-8 locale";           \
    if (!haveTerminals()) GTEST_SKIP() << "no pseudo-terminals";          \
  } while (0)

const std::vector<std::string> kUtf8 = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Logs with Shift-JIS names in a directory with a UTF-8 name; their paths
// are on the screen, and so are a topic's notice and its text with -r.
void fillLogs(Sandbox& box) {
  box.write("太郎/" + sj("日本語") + ".LOG", dos(sj("Number : 12\nSubject: x\n雨の日\nNEWS>\n")),
            testTime(1994, 5, 14));
  box.write("太郎/" + sj("ｶﾅ") + ".LOG", dos("hello\n"), testTime(1994, 5, 15));
  box.write("太郎/\x85\x40.LOG", dos("hello\n"), testTime(1994, 5, 16));
}

TEST(TerminalScreen, Utf8TerminalGetsUtf8AndPipesGetShiftJis) {
  NEED_UTF8_TERMINAL();
  Sandbox piped, utf8Terminal, plainTerminal;
  for (Sandbox* box : {&piped, &utf8Terminal, &plainTerminal}) fillLogs(*box);
  const std::vector<std::string> args = {"-r", "*.LOG"};
  RunResult pipe = piped.run(args, kUtf8, "太郎");
  RunResult utf8 = runOnTerminal(utf8Terminal.path("太郎"), args, kUtf8);
  RunResult plain = runOnTerminal(plainTerminal.path("太郎"), args, {"LANG=C", "LC_ALL=C"});
  ASSERT_EQ(pipe.code, 0) << pipe.out << pipe.err;
  ASSERT_EQ(utf8.code, 0) << utf8.out;
  ASSERT_EQ(plain.code, 0) << plain.out;

  std::string pipeOut = replaceAll(pipe.out, piped.dir(), "DIR");
  ASSERT_NE(pipeOut.find("<<<Target Logfile is DIR/太郎/" + sj("日本語") + ".LOG >>>\n"), std::string::npos)
      << pipeOut;
  ASSERT_NE(pipeOut.find("\x1b[35m** Found Topic **\n\x1b[0m" + sj("雨の日") + "\n"), std::string::npos)
      << pipeOut;
  std::string shown = pipeOut;
  for (const char* text : {"日本語", "ｶﾅ", "雨の日"}) shown = replaceAll(shown, sj(text), text);
  EXPECT_EQ(replaceAll(utf8.out, utf8Terminal.dir(), "DIR"), shown);
  EXPECT_EQ(replaceAll(plain.out, plainTerminal.dir(), "DIR"), pipeOut);
  // What is written never depends on the screen.
  EXPECT_EQ(utf8Terminal.files(), piped.files());
  EXPECT_EQ(plainTerminal.files(), piped.files());
}

TEST(TerminalScreen, ErrorLinesAreShownInUtf8Too) {
  NEED_UTF8_TERMINAL();
  Sandbox piped, terminal;
  for (Sandbox* box : {&piped, &terminal}) {
    box->write(sj("選択") + ".fmt", repeat("<A.B>\n", 33));
    box->write("A.LOG", "");
  }
  RunResult pipe = piped.run({sj("選択"), "A.LOG"}, kUtf8);
  RunResult shown = runOnTerminal(terminal.dir(), {sj("選択"), "A.LOG"}, kUtf8);
  EXPECT_EQ(pipe.code, 7);
  EXPECT_EQ(shown.code, 7);
  EXPECT_EQ(pipe.err.rfind("snipwell: " + sj("選択") + ".fmt holds more than 32", 0), 0u) << pipe.err;
  EXPECT_NE(shown.out.find("snipwell: 選択.fmt holds more than 32"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("Format file open error !\n"), std::string::npos) << shown.out;
}
}  // namespace

namespace {
// For `snipwell -r --utf8 '*.LOG' | grep 将棋` on a UTF-8 system, whatever
// its locale says; without --utf8 a pipe keeps the bytes.
TEST(PipedScreen, Utf8AsksForUtf8InAPipe) {
  Sandbox plainBox, utf8Box;
  for (Sandbox* box : {&plainBox, &utf8Box}) {
    fillLogs(*box);
    box->write("太郎/" + sj("選択") + ".fmt", repeat("<A.B>\n", 33));
  }
  RunResult plain = plainBox.run({"-r", "*.LOG"}, {"LANG=C"}, "太郎");
  RunResult utf8 = utf8Box.run({"-r", "--utf8", "*.LOG"}, {"LANG=C"}, "太郎");
  ASSERT_EQ(plain.code, 0) << plain.err;
  ASSERT_EQ(utf8.code, 0) << utf8.err;
  std::string shown = replaceAll(plain.out, plainBox.dir(), "DIR");
  for (const char* text : {"日本語", "ｶﾅ", "雨の日"}) shown = replaceAll(shown, sj(text), text);
  EXPECT_EQ(replaceAll(utf8.out, utf8Box.dir(), "DIR"), shown);
  EXPECT_NE(utf8.out.find("雨の日\n"), std::string::npos);
  EXPECT_EQ(utf8Box.files(), plainBox.files());

  RunResult error = utf8Box.run({"--utf8", sj("選択"), "A.LOG"}, {"LANG=C"}, "太郎");
  EXPECT_EQ(error.code, 7);
  EXPECT_EQ(error.err.rfind("snipwell: 選択.fmt holds more than 32", 0), 0u) << error.err;
}
}  // namespace
