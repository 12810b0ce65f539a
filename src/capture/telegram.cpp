// Telegrams. A sent one is the user's own line, cleaned as the screen showed
// it; an arrived block is recorded two body lines to a record. Both write
// through sideStream, so a chat room's file stays open meanwhile.
#include "capture/telegram.h"

#include <cstring>

#include "capture/lines.h"
#include "scan/cut_bs.h"
#include "scan/streams.h"
#include "text/sjis.h"

namespace {
constexpr char kSentHead[] = "Telegram send to";
constexpr size_t kSentHeadLength = sizeof kSentHead - 1;
constexpr size_t kSentSkip = 4;  // the two characters of 電文

// Big enough for the head and a whole line, and for a whole pair: nothing
// of a telegram is cut short.
char record[kSentHeadLength + 256];
char rest[256];  // a further piece of a sent line
char pair[2 * 256];
}  // namespace

PieceEnd sendTelegram(PassContext& pass, char* line, bool* wentOn) {
  ++pass.counts.telegrams;
  if (wentOn) *wentOn = false;
  openCapture(pass, pass.sideStream, "telegram.log");
  // Whether the physical line goes on is a matter of the line as read:
  // cleaning never adds or removes its line end.
  bool goesOn = !endsLine(line);
  cutBS(line);
  std::memcpy(record, kSentHead, kSentHeadLength);
  // A cleaned line of four bytes or fewer adds nothing to the head.
  size_t length = std::strlen(line);
  size_t tail = 0;
  if (length > kSentSkip) {
    tail = length - kSentSkip;
    std::memcpy(record + kSentHeadLength, line + kSentSkip, tail);
  }
  record[kSentHeadLength + tail] = '\0';
  put(pass.sideStream, record);
  // A line that the log's end cut short, even at a whole read, is the line
  // it always was; only a piece that really follows is its rest.
  if (goesOn && readLine(pass.logStream, rest, sizeof rest) > 0) {
    if (wentOn) *wentOn = true;
    for (;;) {
      goesOn = !endsLine(rest);
      put(pass.sideStream, cutBS(rest));
      if (!goesOn) break;
      if (!nextLine(pass, rest)) return PieceEnd::LogEnded;
    }
  }
  closeCapture(pass.sideStream);
  return PieceEnd::Done;
}

PieceEnd cutTelegram(PassContext& pass) {
  ++pass.counts.telegrams;
  char line[256];
  openCapture(pass, pass.sideStream, "telegram.log");
  // The closing line ends the block wherever it stands, so that a block
  // with an odd number of body lines does not run on into the log.
  if (!nextLine(pass, line)) return PieceEnd::LogEnded;
  while (jstrcmp(line, kTelegramEnd) != 0) {
    // The first line of a pair loses its first byte, and its line end
    // becomes a blank that joins it to the second.
    size_t first = std::strlen(line);
    size_t kept = first > 1 ? first - 1 : 0;
    std::memcpy(pair, line + 1, kept);
    pair[kept] = '\0';
    if (!nextLine(pass, line)) return PieceEnd::LogEnded;
    if (jstrcmp(line, kTelegramEnd) == 0) {
      // A first line without its second keeps its line end, or is given
      // one, so the next record begins a line of its own.
      if (kept == 0 || pair[kept - 1] != '\n') std::strcpy(pair + kept, "\n");
      put(pass.sideStream, pair);
      break;
    }
    if (kept > 0) pair[kept - 1] = ' ';
    size_t second = std::strlen(line);
    std::memcpy(pair + kept, line, second + 1);
    put(pass.sideStream, pair);
    if (!nextLine(pass, line)) return PieceEnd::LogEnded;
  }
  closeCapture(pass.sideStream);
  return PieceEnd::Done;
}
