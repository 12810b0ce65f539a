// Chat rooms. Only the lines that carry a message, those that begin with
// "[", are kept; telegrams that turn up in the room go to telegram.log.
#include "capture/chat.h"

#include <cstring>

#include "capture/lines.h"
#include "capture/telegram.h"
#include "scan/notice.h"
#include "scan/piece_records.h"
#include "scan/streams.h"
#include "text/sjis.h"

namespace {
constexpr char kExitLine[] = "-- exit --\n";
constexpr size_t kEscapeSkip = 3;
}  // namespace

PieceEnd cutChat(PassContext& pass) {
  ++pass.counts.chatRooms;
  char line[256];
  if (!openCapture(pass, pass.captureStream, kCutChat, "chat.log")) return PieceEnd::Failed;
  recordPiece(pass, PieceKind::Chat, pass.captureStream);
  if (!putStamp(pass, pass.captureStream)) return PieceEnd::Failed;
  // A message longer than a line arrives in pieces; the pieces after a
  // written one are the rest of it, whatever they begin with.
  bool rest = false;
  for (;;) {
    size_t length = nextLine(pass, line);
    if (length == 0) return PieceEnd::LogEnded;
    if (std::strcmp(line, kExitLine) == 0) break;
    if (rest) {
      if (!keepLine(pass, pass.captureStream, line, length)) return PieceEnd::Failed;
      rest = !endsLine(line, length);
      continue;
    }

    // The host colours message lines with a short escape in front; exactly
    // three bytes of it go, whatever escape it was.
    if (line[0] == '\x1b') {
      size_t skip = length < kEscapeSkip ? length : kEscapeSkip;
      std::memmove(line, line + skip, length - skip + 1);
      length -= skip;
    }
    bool telegramWentOn = false;
    if (jstrncmp(line, kTelegramSent, 2) == 0) {
      if (pass.options.kinds & kCutTelegram) printNotice(pass.options.hideStatus, kColourTelegram, "-- Sending Telegram --");
      // The cleaned line goes on; the rest of its line is the telegram's.
      // The log may end in the telegram's rest: the room still keeps the
      // line, and the next read ends the room.
      if (sendTelegram(pass, line, &telegramWentOn) == PieceEnd::Failed) return PieceEnd::Failed;
      length = std::strlen(line);
    }
    if (jstrcmp(line, kTelegramArrived) == 0) {
      if (pass.options.kinds & kCutTelegram) printNotice(pass.options.hideStatus, kColourTelegram, "-- Found Telegram --");
      if (PieceEnd arrived = cutTelegram(pass); arrived != PieceEnd::Done) return arrived;
    }
    if (line[0] == '[') {
      if (!keepLine(pass, pass.captureStream, line, length)) return PieceEnd::Failed;
      rest = !endsLine(line, length);
      // Cleaned into a message, a sent line whose rest the telegram took
      // is ended here, so the next message begins a line of its own.
      if (rest && telegramWentOn) {
        if (!keepLine(pass, pass.captureStream, "\n", 1)) return PieceEnd::Failed;
        rest = false;
      }
    }
  }
  return closeCapture(pass, pass.captureStream) ? PieceEnd::Done : PieceEnd::Failed;
}
