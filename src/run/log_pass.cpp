// The log pass and its dispatcher. Each line test is a row of one table:
// the beginning a line must have for the test to look closer, and the test.
// The reader passes over every line that begins as none of the rows, so
// the two can never disagree.
#include "run/log_pass.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "board/board.h"
#include "capture/chat.h"
#include "capture/lines.h"
#include "capture/mail.h"
#include "capture/telegram.h"
#include "capture/topic.h"
#include "platform/screen.h"
#include "scan/notice.h"
#include "scan/piece_records.h"
#include "scan/streams.h"
#include "talk/room.h"
#include "text/line_starts.h"
#include "text/sjis.h"

namespace {
constexpr char kChatEntered[] = "-- entering roo";
constexpr char kNumberLine[] = "Number :";
constexpr char kRoomEntered[] = "[Room";
constexpr char kRoomVisit[] = "-- Room";

// A lone attribute reset without a line end closes a recording.
PieceEnd endAtLoneReset(PassContext& pass) {
  const char* line = pass.currentLine;
  return line[1] != '\0' && line[2] == 'm' && line[3] == '\0' ? PieceEnd::LogEnded : PieceEnd::Declined;
}

// Cleaned in place, the line goes on to the later tests, even when the log
// ended in its rest: they then meet the end at their next read.
PieceEnd takeSentTelegram(PassContext& pass) {
  if (jstrncmp(pass.currentLine, kTelegramSent, 2) != 0) return PieceEnd::Declined;
  if (pass.options.kinds & kCutTelegram) printNotice(pass.options.hideStatus, kColourTelegram, "-- Sending Telegram --");
  PieceEnd sent = sendTelegram(pass, pass.currentLine);
  return sent == PieceEnd::Failed ? sent : PieceEnd::Declined;
}

PieceEnd takeArrivedTelegram(PassContext& pass) {
  if (jstrcmp(pass.currentLine, kTelegramArrived) != 0) return PieceEnd::Declined;
  if (pass.options.kinds & kCutTelegram) printNotice(pass.options.hideStatus, kColourTelegram, "-- Found Telegram --");
  return cutTelegram(pass);
}

PieceEnd takeChat(PassContext& pass) {
  if (!startsWith(pass.currentLine, kChatEntered)) return PieceEnd::Declined;
  if (pass.options.kinds & kCutChat) printNotice(pass.options.hideStatus, kColourChat, "== Found chat log ==");
  return cutChat(pass);
}

// The line after it is a topic, a mail, or goes on to the later tests.
PieceEnd takeNumberLine(PassContext& pass) {
  char* line = pass.currentLine;
  if (!startsWith(line, kNumberLine)) return PieceEnd::Declined;
  if (nextLine(pass, line) == 0) return PieceEnd::LogEnded;
  if (jstrncmp(line, "Subject: ", 9) == 0) return cutTopic(pass);
  if (jstrncmp(line, "Sender : ", 9) == 0) return cutMail(pass);
  return PieceEnd::Declined;
}

PieceEnd takeSendMail(PassContext& pass) {
  if (jstrcmp(pass.currentLine, kSendMailLine) != 0) return PieceEnd::Declined;
  return cutSendMail(pass);
}

PieceEnd takeBoard(PassContext& pass) {
  const char* line = pass.currentLine;
  if (line[1] == '<' || line[1] == '\0' || line[std::strlen(line) - 2] != '>') return PieceEnd::Declined;
  return cutBoard(pass);
}

PieceEnd takeRoom(PassContext& pass) {
  const char* line = pass.currentLine;
  bool roomLine = startsWith(line, kRoomEntered) || startsWith(line, kRoomVisit);
  return roomLine && pass.options.talkRoom ? cutRoom(pass) : PieceEnd::Declined;
}

struct LineTest {
  Beginning beginning;              ///< every line the test takes begins so
  PieceEnd (*take)(PassContext&);  ///< Declined: the next test looks at the line
};

// In order: the first test that takes the line decides. A lone attribute
// reset is ESC, any byte, "m" and no line end.
constexpr LineTest kLineTests[] = {
    {{"\x1b?m", 4, 1u << 1}, endAtLoneReset},
    {{kTelegramSent}, takeSentTelegram},
    {{kTelegramArrived}, takeArrivedTelegram},
    {{kChatEntered}, takeChat},
    {{kNumberLine}, takeNumberLine},
    {{kSendMailLine}, takeSendMail},
    {{"<"}, takeBoard},
    {{kRoomEntered}, takeRoom},
    {{kRoomVisit}, takeRoom},
};

constexpr LineBeginnings beginningsOfTests() {
  Beginning list[std::size(kLineTests)] = {};
  for (size_t i = 0; i < std::size(kLineTests); ++i) list[i] = kLineTests[i].beginning;
  return beginningsOf(list, std::size(kLineTests));
}

// Most host text begins as none of the tests, and is passed over unread.
constexpr LineBeginnings kTestedBeginnings = beginningsOfTests();

// Bit i of the entry of a byte: test i may take a line that begins with it.
constexpr std::array<uint16_t, 256> testsByFirstByte() {
  static_assert(std::size(kLineTests) <= 16);
  std::array<uint16_t, 256> tests{};
  for (size_t i = 0; i < std::size(kLineTests); ++i) {
    if (kLineTests[i].beginning.any & 1) throw "a line test's first byte is asked for";
    tests[static_cast<unsigned char>(kLineTests[i].beginning.text[0])] |= uint16_t(1u << i);
  }
  return tests;
}
constexpr std::array<uint16_t, 256> kTestsByFirstByte = testsByFirstByte();

// A quick look at the line's first bytes before the test's own comparison:
// the line buffer holds 256 bytes, and a test compares what it needs.
bool beginsAs(const char* line, const Beginning& b) {
  for (int i = 1; i < 8 && (b.length ? i < b.length : b.text[i] != '\0'); ++i)
    if (!(b.any >> i & 1) && line[i] != b.text[i]) return false;
  return true;
}

// Only the tests whose beginning has the line's first byte look at it, in
// the table's order. A test that declines may have changed the line (a sent
// telegram is cleaned in place, a number line gives way to the next line):
// the tests after it look at the line as it is then.
PieceEnd dispatch(PassContext& pass) {
  const char* line = pass.currentLine;
  for (unsigned next = 0;;) {
    unsigned tests = kTestsByFirstByte[static_cast<unsigned char>(line[0])] >> next << next;
    if (tests == 0) return PieceEnd::Done;
    const LineTest& test = kLineTests[__builtin_ctz(tests)];
    next = unsigned(__builtin_ctz(tests)) + 1;
    if (!beginsAs(line, test.beginning)) continue;
    if (PieceEnd end = test.take(pass); end != PieceEnd::Declined) return end;
  }
}

PassResult resultOf(PassContext& pass) { return {pass.outcome, std::move(pass.failure), pass.counts, pass.boardsMet}; }
}  // namespace

bool mayTakeLine(const char* line, size_t length) { return beginsAsOneOf(kTestedBeginnings, line, length); }

PassResult cutLog(Run& run, const LogEntry& entry) {
  PassContext pass(run.options, run.boards, run.store, entry, run.streams);
  screenPrintf("\n<<<Target Logfile is %s >>>\n", entry.path);
  // The stamp heads this log's telegrams and is written before the log is
  // opened, so a log that cannot be opened still leaves it.
  if (!openCapture(pass, pass.captureStream, kCutTelegram, "telegram.log")) return resultOf(pass);
  recordPiece(pass, PieceKind::Stamp, pass.captureStream);
  if (!putStamp(pass, pass.captureStream) || !closeCapture(pass, pass.captureStream)) return resultOf(pass);

  if (!openLog(run.store, pass.logStream, entry.path, entry.filter, entry.from)) {
    failPass(pass, failureOf(kExitCannotOpenLog, "cannot open %s: %s", entry.path, std::strerror(errno)));
    return resultOf(pass);
  }
  screenPrint("\n");
  for (;;) {
    // Host text that no test takes changes nothing.
    if (readLineBeginningWith(pass.logStream, pass.currentLine, sizeof pass.currentLine, kTestedBeginnings) == 0)
      break;
    PieceEnd end = dispatch(pass);
    if (end == PieceEnd::Failed) return resultOf(pass);
    if (end == PieceEnd::LogEnded) break;
  }
  endOfLog(pass);
  return resultOf(pass);
}
