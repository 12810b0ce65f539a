#include "talk/reform_room.h"

#include <cstring>
#include <utility>

#include "capture/lines.h"
#include "capture/telegram.h"
#include "store/text_files.h"
#include "run/quit.h"
#include "scan/cut_bs.h"
#include "scan/streams.h"
#include "talk/talk_command.h"
#include "scan/notice.h"
#include "text/sjis.h"

namespace {
// The room file has a stream of its own, which carries its exit code 6 into
// every path that can lose what was written to it.
AppendFile roomStream;

char hand[256];      // the line in hand
char ahead[256];     // the next line, read one ahead
char stripped[256];  // an escape line without its leading sequences
char sent[256];      // a sent telegram, cleaned for telegram.log

bool isLeaveLine(const char* line) {
  return jstrcmp(line, kLeaveForNow) == 0 || jstrcmp(line, kLeaveRoom) == 0;
}

// Removes the leading escape sequences of `line` (of `length` bytes, which
// become the rest's) into `out` and counts them. A sequence runs to the first "m" after its ESC;
// one without an "m" runs to the line end, which stays.
int stripLeadingEscapes(const char* line, size_t& length, char* out) {
  int removed = 0;
  const char* rest = line;
  while (*rest == '\x1b') {
    const char* m = std::strchr(rest, 'm');
    rest = m ? m + 1 : rest + std::strcspn(rest, "\n");
    ++removed;
  }
  length -= size_t(rest - line);
  std::memcpy(out, rest, length + 1);
  return removed;
}

// Writes the line in hand (of `length` bytes) if it is talk. True when it
// was written and its line goes on in the next piece.
bool handleLine(const PassContext& pass, char* line, size_t length) {
  bool goesOn = !endsLine(line, length);
  if (line[0] == '\x1b') {
    // A line that opens with two sequences in a row is not talk.
    if (stripLeadingEscapes(line, length, stripped) != 1) return false;
    keepLine(pass, roomStream, stripped, cleanLine(stripped, length), "Log:");
    return goesOn;
  }
  if (line[0] == '[') {
    size_t cleaned = cleanLine(line, length);
    if (endsInTalkCommand(line)) return false;
    keepLine(pass, roomStream, line, cleaned, "Log:");
    return goesOn;
  }
  return false;
}

// The rest of a written line, which may begin with anything: cleaned and
// written, and shown without a second "Log:". True when it goes on again.
bool keepRest(const PassContext& pass, char* line, size_t length) {
  bool goesOn = !endsLine(line, length);
  keepLine(pass, roomStream, line, cleanLine(line, length));
  return goesOn;
}

// A telegram sent or received during the visit goes to telegram.log, as in
// a chat room. The room sees the line as it was read: a sent line is
// cleaned in a copy. False when the log ended inside a received block or
// in the rest of a sent line.
bool passTelegram(PassContext& pass, const char* line) {
  if (jstrncmp(line, kTelegramSent, 2) == 0) {
    printNotice(pass.options.hideStatus, kColourTelegram, "-- Sending Telegram --");
    std::strcpy(sent, line);
    return sendTelegram(pass, sent) != PieceEnd::LogEnded;
  } else if (jstrcmp(line, kTelegramArrived) == 0) {
    printNotice(pass.options.hideStatus, kColourTelegram, "-- Found Telegram --");
    return cutTelegram(pass) != PieceEnd::LogEnded;
  }
  return true;
}

enum class Visit { GoesOn, Left, LogEnded };

// A line before the talk: never written, but a leave line there ends the
// visit, so that a room left at once does not swallow the log up to the
// next leave line.
Visit openingLine(PassContext& pass, char* line) {
  if (!nextLine(pass, line)) return Visit::LogEnded;
  if (isLeaveLine(line)) return Visit::Left;
  return passTelegram(pass, line) ? Visit::GoesOn : Visit::LogEnded;
}

// Passes over the lines before the talk, up to the first escape line, which
// is then in `line`. Recorded without escapes, the greeting has no colour
// to end it by: it ends one line after the user's own "(HANDLE" line, if one
// of the first three is that.
Visit passOverOpening(PassContext& pass, char* line) {
  Visit read;
  if (pass.options.noEscape) {
    for (int i = 0; i < 3; ++i) {
      if ((read = openingLine(pass, line)) != Visit::GoesOn) return read;
      if (jstrncmp(line, pass.options.handlePrefix, pass.options.handleLength) == 0) {
        if ((read = openingLine(pass, line)) != Visit::GoesOn) return read;
        break;
      }
    }
  }
  if ((read = openingLine(pass, line)) != Visit::GoesOn) return read;  // passed over unseen
  do {
    if ((read = openingLine(pass, line)) != Visit::GoesOn) return read;
  } while (line[0] != '\x1b');
  return Visit::GoesOn;
}
}  // namespace

PieceEnd reformRoom(PassContext& pass, const char* roomFile) {
  openCapture(pass, roomStream, roomFile, kExitLogReadError);
  char* line = hand;
  char* next = ahead;
  switch (passOverOpening(pass, line)) {
    case Visit::LogEnded:
      return PieceEnd::LogEnded;
    case Visit::Left:
      closeCapture(roomStream);
      return PieceEnd::Done;
    case Visit::GoesOn:
      break;
  }

  // One line ahead: the line just before a leave line is the user's own
  // leave command and is never written. The rest of a written line is no
  // command: it is written whatever follows it.
  bool rest = false;  // the line in hand goes on a written line
  size_t length = std::strlen(line);
  for (;;) {
    bool goesOn = rest && keepRest(pass, line, length);
    size_t nextLength = nextLine(pass, next);
    if (nextLength == 0) return PieceEnd::LogEnded;
    if (isLeaveLine(next)) {
      closeCapture(roomStream);
      return PieceEnd::Done;
    }
    if (!rest) goesOn = handleLine(pass, line, length);
    // The rest of a line is talk, not a telegram.
    if (!goesOn && !passTelegram(pass, next)) return PieceEnd::LogEnded;
    rest = goesOn;
    std::swap(line, next);
    length = nextLength;
  }
}
