// Telegrams. A sent one is the user's own line, cleaned as the screen showed
// it; an arrived block is recorded two body lines to a record. Both write
// through sideStream, so a chat room's file stays open meanwhile.
#include "capture/telegram.h"

#include <cstring>

#include "capture/lines.h"
#include "scan/cut_bs.h"
#include "scan/piece_records.h"
#include "scan/streams.h"
#include "text/sjis.h"

namespace {
constexpr char kSentHead[] = "Telegram send to";
constexpr size_t kSentHeadLength = sizeof kSentHead - 1;
constexpr size_t kSentSkip = 4;  // the two characters of 電文
}  // namespace

PieceEnd sendTelegram(PassContext& pass, char* line, bool* wentOn) {
  ++pass.counts.telegrams;
  if (wentOn) *wentOn = false;
  if (!openCapture(pass, pass.sideStream, kCutTelegram, "telegram.log")) return PieceEnd::Failed;
  // Whether the physical line goes on is a matter of the line as read:
  // cleaning never adds or removes its line end.
  size_t length = std::strlen(line);
  bool goesOn = !endsLine(line, length);
  if (!cutBS(line, length)) return failPass(pass, cutBSStop());
  // Big enough for the head and a whole line: nothing of a telegram is cut
  // short.
  char record[kSentHeadLength + 256];
  std::memcpy(record, kSentHead, kSentHeadLength);
  // A cleaned line of four bytes or fewer adds nothing to the head.
  size_t tail = 0;
  if (length > kSentSkip) {
    tail = length - kSentSkip;
    std::memcpy(record + kSentHeadLength, line + kSentSkip, tail);
  }
  recordPiece(pass, PieceKind::Telegram, pass.sideStream);
  if (!putLine(pass, pass.sideStream, record, kSentHeadLength + tail)) return PieceEnd::Failed;
  // A line that the log's end cut short, even at a whole read, is the line
  // it always was; only a piece that really follows is its rest.
  char rest[256];
  size_t restLength;
  if (goesOn && (restLength = nextLine(pass, rest)) > 0) {
    if (wentOn) *wentOn = true;
    for (;;) {
      goesOn = !endsLine(rest, restLength);
      if (!cutBS(rest, restLength)) return failPass(pass, cutBSStop());
      if (!putLine(pass, pass.sideStream, rest, restLength)) return PieceEnd::Failed;
      if (!goesOn) break;
      if ((restLength = nextLine(pass, rest)) == 0) return PieceEnd::LogEnded;
    }
  }
  return closeCapture(pass, pass.sideStream) ? PieceEnd::Done : PieceEnd::Failed;
}

PieceEnd cutTelegram(PassContext& pass) {
  ++pass.counts.telegrams;
  char line[256];
  if (!openCapture(pass, pass.sideStream, kCutTelegram, "telegram.log")) return PieceEnd::Failed;
  recordPiece(pass, PieceKind::Telegram, pass.sideStream);
  // Big enough for a whole pair: nothing of a telegram is cut short.
  char pair[2 * 256];
  // The closing line ends the block wherever it stands, so that a block
  // with an odd number of body lines does not run on into the log.
  size_t length = nextLine(pass, line);
  if (length == 0) return PieceEnd::LogEnded;
  while (jstrcmp(line, kTelegramEnd) != 0) {
    // The first line of a pair loses its first byte, and its line end
    // becomes a blank that joins it to the second.
    size_t kept = length > 1 ? length - 1 : 0;
    std::memcpy(pair, line + 1, kept);
    if ((length = nextLine(pass, line)) == 0) return PieceEnd::LogEnded;
    if (jstrcmp(line, kTelegramEnd) == 0) {
      // A first line without its second keeps its line end, or is given
      // one, so the next record begins a line of its own.
      if (kept == 0 || pair[kept - 1] != '\n') pair[kept++] = '\n';
      if (!putLine(pass, pass.sideStream, pair, kept)) return PieceEnd::Failed;
      break;
    }
    if (kept > 0) pair[kept - 1] = ' ';
    std::memcpy(pair + kept, line, length);
    if (!putLine(pass, pass.sideStream, pair, kept + length)) return PieceEnd::Failed;
    if ((length = nextLine(pass, line)) == 0) return PieceEnd::LogEnded;
  }
  return closeCapture(pass, pass.sideStream) ? PieceEnd::Done : PieceEnd::Failed;
}
