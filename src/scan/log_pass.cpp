#include "scan/log_pass.h"

#include <cerrno>
#include <cstring>

#include "board/board.h"
#include "capture/chat.h"
#include "capture/mail.h"
#include "capture/telegram.h"
#include "capture/topic.h"
#include "platform/screen.h"
#include "run/quit.h"
#include "scan/streams.h"
#include "talk/room.h"
#include "scan/notice.h"
#include "text/sjis.h"

namespace {
// The streams of every pass; each pass leaves them closed.
LogReader logFile;
AppendFile captureFile, sideFile;

// strncmp(line, text, N - 1) == 0, without a call: line is a whole line
// buffer, and text holds no NUL, so bytes after a NUL in line cannot match.
template <std::size_t N>
bool startsWith(const char* line, const char (&text)[N]) {
  static_assert(N - 1 <= sizeof PassState::currentLine);
  return std::memcmp(line, text, N - 1) == 0;
}

// A line equal to text (jstrcmp, or jstrncmp over its whole length) begins
// with its first four bytes: a quick look before the whole comparison.
template <std::size_t N>
bool beginsLike(const char* line, const char (&text)[N]) {
  static_assert(N > 4);
  return std::memcmp(line, text, 4) == 0;
}

constexpr char kChatEntered[] = "-- entering roo";
constexpr char kNumberLine[] = "Number :";
constexpr char kRoomEntered[] = "[Room";
constexpr char kRoomVisit[] = "-- Room";

// Every line test needs one of these beginnings (a lone attribute reset is
// ESC, any byte, "m" and no line end); most host text has none.
constexpr LineBeginnings kTestedBeginnings = beginningsOf({
    {"\x1b?m", 4, 1u << 1},
    {kTelegramSent},
    {kTelegramArrived},
    {kChatEntered},
    {kNumberLine},
    {kSendMailLine},
    {"<"},
    {kRoomEntered},
    {kRoomVisit},
});

// The chain of line tests, in order: the first that takes the line decides.
// A sent telegram, and a piece that declines the line, leave it to the tests
// after them.
PieceEnd dispatch(PassContext& pass) {
  char* line = pass.currentLine;
  // A lone attribute reset without a line end closes a recording.
  if (line[0] == '\x1b' && line[1] != '\0' && line[2] == 'm' && line[3] == '\0') {
    endOfLog(pass);
    return PieceEnd::LogEnded;
  }
  // Each test looks at the first bytes before it calls a comparison: a
  // tenth of host lines get this far, and a call costs more than the look.
  if (beginsLike(line, kTelegramSent) && jstrncmp(line, kTelegramSent, 2) == 0) {
    printNotice(pass.options.hideStatus, kColourTelegram, "-- Sending Telegram --");
    // Cleaned in place, the line goes on to the later tests.
    if (sendTelegram(pass, line) == PieceEnd::LogEnded) return PieceEnd::LogEnded;
  }
  if (beginsLike(line, kTelegramArrived) && jstrcmp(line, kTelegramArrived) == 0) {
    printNotice(pass.options.hideStatus, kColourTelegram, "-- Found Telegram --");
    return cutTelegram(pass);
  }
  if (startsWith(line, kChatEntered)) {
    printNotice(pass.options.hideStatus, kColourChat, "== Found chat log ==");
    return cutChat(pass);
  }
  if (startsWith(line, kNumberLine)) {
    // The line after it is a topic, a mail, or goes on to the sent-mail test.
    if (!nextLine(pass, line)) return PieceEnd::LogEnded;
    if (jstrncmp(line, "Subject: ", 9) == 0) return cutTopic(pass);
    if (jstrncmp(line, "Sender : ", 9) == 0) return cutMail(pass);
  }
  if (beginsLike(line, kSendMailLine) && jstrcmp(line, kSendMailLine) == 0) {
    return cutSendMail(pass);
  }
  if (line[0] == '<' && line[1] != '<' && line[1] != '\0' && line[std::strlen(line) - 2] == '>') {
    PieceEnd board = cutBoard(pass);
    if (board != PieceEnd::Declined) return board;
  }
  if ((startsWith(line, kRoomEntered) || startsWith(line, kRoomVisit)) && pass.options.talkRoom) return cutRoom(pass);
  return PieceEnd::Done;
}
}  // namespace

namespace {
PassOutcome ended(const PassContext& pass, PieceCounts* counts) {
  if (counts) *counts += pass.counts;
  return pass.outcome;
}
}  // namespace

PassOutcome cutLog(Store& store, const RunOptions& options, const LogEntry& entry, PieceCounts* counts) {
  PassContext pass(options, store, entry, logFile, captureFile, sideFile);
  screenPrintf("\n<<<Target Logfile is %s >>>\n", entry.path);
  // The stamp heads this log's telegrams and is written before the log is
  // opened, so a log that cannot be opened still leaves it.
  openCapture(pass, pass.captureStream, "telegram.log");
  putStamp(pass.captureStream, pass.log);
  closeCapture(pass.captureStream);

  if (!openLog(store, pass.logStream, entry.path, entry.filter)) {
    errorLine("cannot open %s: %s", entry.path, std::strerror(errno));
    quit(kExitCannotOpenLog);
  }
  screenPrint("\n");
  for (;;) {
    // Host text that no test takes changes nothing.
    if (readLineBeginningWith(pass.logStream, pass.currentLine, sizeof pass.currentLine, kTestedBeginnings) == 0) {
      endOfLog(pass);
      return ended(pass, counts);
    }
    if (dispatch(pass) == PieceEnd::LogEnded) return ended(pass, counts);
  }
}
