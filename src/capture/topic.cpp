// Topics: the text after the "Subject: " line, up to the news prompt or a
// line that opens with an attribute escape.
#include "capture/topic.h"

#include "capture/lines.h"
#include "scan/notice.h"
#include "scan/piece_records.h"
#include "scan/streams.h"

namespace {
constexpr char kNewsPrompt[] = "NEWS>";
}  // namespace

PieceEnd cutTopic(PassContext& pass) {
  ++pass.counts.topics;
  char* line = pass.currentLine;
  if (!openCapture(pass, pass.captureStream, kCutTopics, "topics.log")) return PieceEnd::Failed;
  if (!pass.captureStream.discard) printNotice(pass.options.hideStatus, kColourTopicMail, "** Found Topic **");
  recordPiece(pass, PieceKind::Topic, pass.captureStream);
  if (!putStamp(pass, pass.captureStream)) return PieceEnd::Failed;
  for (;;) {
    size_t length = nextLine(pass, line);
    if (length == 0) return PieceEnd::LogEnded;
    // An escape ending in "m" ends the topic and stands in it as an empty
    // line; the rest of that line is lost.
    if (escapeWith(line, 'm')) {
      if (!put(pass, pass.captureStream, "\n")) return PieceEnd::Failed;
      break;
    }
    if (startsWith(line, kNewsPrompt)) break;
    if (!keepLine(pass, pass.captureStream, line, length)) return PieceEnd::Failed;
  }
  return closeCapture(pass, pass.captureStream) ? PieceEnd::Done : PieceEnd::Failed;
}
