// A talk-room visit is read one line ahead, since the user's own leave
// command is known only by the leave line after it; the room file has a
// stream of its own, which carries its exit code 6 into every path that
// can lose what was written to it.
#include "talk/reform_room.h"

#include <cstring>
#include <utility>

#include "capture/lines.h"
#include "capture/telegram.h"
#include "store/text_files.h"
#include "scan/cut_bs.h"
#include "scan/notice.h"
#include "scan/piece_records.h"
#include "scan/streams.h"
#include "talk/talk_command.h"
#include "text/sjis.h"

namespace {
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

// What became of a line of the visit.
enum class Kept { Ended, GoesOn, Failed };

// Writes `line` of `length` bytes, cleaned, to the room file. GoesOn when
// its line goes on in the next piece (`goesOn`).
Kept keepCleaned(PassContext& pass, char* line, size_t length, bool goesOn, const char* echoPrefix) {
  if (!cutBS(line, length)) {
    failPass(pass, cutBSStop());
    return Kept::Failed;
  }
  if (!keepLine(pass, pass.roomStream, line, length, echoPrefix)) return Kept::Failed;
  return goesOn ? Kept::GoesOn : Kept::Ended;
}

// Writes the line in hand (of `length` bytes) if it is talk. GoesOn when
// it was written and its line goes on in the next piece.
Kept handleLine(PassContext& pass, char* line, size_t length) {
  bool goesOn = !endsLine(line, length);
  if (line[0] == '\x1b') {
    // A line that opens with two sequences in a row is not talk.
    char stripped[256];
    if (stripLeadingEscapes(line, length, stripped) != 1) return Kept::Ended;
    return keepCleaned(pass, stripped, length, goesOn, "Log:");
  }
  if (line[0] == '[') {
    if (!cutBS(line, length)) {
      failPass(pass, cutBSStop());
      return Kept::Failed;
    }
    if (endsInTalkCommand(line)) return Kept::Ended;
    if (!keepLine(pass, pass.roomStream, line, length, "Log:")) return Kept::Failed;
    return goesOn ? Kept::GoesOn : Kept::Ended;
  }
  return Kept::Ended;
}

// The rest of a written line, which may begin with anything: cleaned and
// written, and shown without a second "Log:". GoesOn when it goes on again.
Kept keepRest(PassContext& pass, char* line, size_t length) {
  return keepCleaned(pass, line, length, !endsLine(line, length), "");
}

// A telegram sent or received during the visit goes to telegram.log, as in
// a chat room. The room sees the line as it was read: a sent line is
// cleaned in a copy. Done, or how the telegram ended the visit: the log
// ended inside a received block or in the rest of a sent line, or a file
// failed.
PieceEnd passTelegram(PassContext& pass, const char* line) {
  if (jstrncmp(line, kTelegramSent, 2) == 0) {
    if (pass.options.kinds & kCutTelegram) printNotice(pass.options.hideStatus, kColourTelegram, "-- Sending Telegram --");
    char sent[256];
    std::strcpy(sent, line);
    return sendTelegram(pass, sent);
  } else if (jstrcmp(line, kTelegramArrived) == 0) {
    if (pass.options.kinds & kCutTelegram) printNotice(pass.options.hideStatus, kColourTelegram, "-- Found Telegram --");
    return cutTelegram(pass);
  }
  return PieceEnd::Done;
}

enum class Visit { GoesOn, Left, LogEnded, Failed };

Visit visitAfter(PieceEnd telegram) {
  if (telegram == PieceEnd::LogEnded) return Visit::LogEnded;
  return telegram == PieceEnd::Failed ? Visit::Failed : Visit::GoesOn;
}

// A line before the talk: never written, but a leave line there ends the
// visit, so that a room left at once does not swallow the log up to the
// next leave line.
Visit openingLine(PassContext& pass, char* line) {
  if (!nextLine(pass, line)) return Visit::LogEnded;
  if (isLeaveLine(line)) return Visit::Left;
  return visitAfter(passTelegram(pass, line));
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
  if (!openCapture(pass, pass.roomStream, kCutTalk, roomFile, kExitLogReadError)) return PieceEnd::Failed;
  recordPiece(pass, PieceKind::Room, pass.roomStream);
  char hand[256];   // the line in hand
  char ahead[256];  // the next line, read one ahead
  char* line = hand;
  char* next = ahead;
  switch (passOverOpening(pass, line)) {
    case Visit::LogEnded:
      return PieceEnd::LogEnded;
    case Visit::Failed:
      return PieceEnd::Failed;
    case Visit::Left:
      return closeCapture(pass, pass.roomStream) ? PieceEnd::Done : PieceEnd::Failed;
    case Visit::GoesOn:
      break;
  }

  // One line ahead: the line just before a leave line is the user's own
  // leave command and is never written. The rest of a written line is no
  // command: it is written whatever follows it.
  bool rest = false;  // the line in hand goes on a written line
  size_t length = std::strlen(line);
  for (;;) {
    Kept kept = rest ? keepRest(pass, line, length) : Kept::Ended;
    if (kept == Kept::Failed) return PieceEnd::Failed;
    size_t nextLength = nextLine(pass, next);
    if (nextLength == 0) return PieceEnd::LogEnded;
    if (isLeaveLine(next)) return closeCapture(pass, pass.roomStream) ? PieceEnd::Done : PieceEnd::Failed;
    if (!rest && (kept = handleLine(pass, line, length)) == Kept::Failed) return PieceEnd::Failed;
    bool goesOn = kept == Kept::GoesOn;
    // The rest of a line is talk, not a telegram.
    if (!goesOn) {
      if (PieceEnd telegram = passTelegram(pass, next); telegram != PieceEnd::Done) return telegram;
    }
    rest = goesOn;
    std::swap(line, next);
    length = nextLength;
  }
}
