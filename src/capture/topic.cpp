// Topics: the text after the "Subject: " line, up to the news prompt or a
// line that opens with an attribute escape.
#include "capture/topic.h"

#include "capture/lines.h"
#include "scan/streams.h"
#include "scan/notice.h"

namespace {
constexpr char kNewsPrompt[] = "NEWS>";
}  // namespace

PieceEnd cutTopic(PassContext& pass) {
  ++pass.counts.topics;
  char* line = pass.currentLine;
  openCapture(pass, pass.captureStream, "topics.log");
  printNotice(pass.options.hideStatus, kColourTopicMail, "** Found Topic **");
  putStamp(pass.captureStream, pass.log);
  for (;;) {
    size_t length = nextLine(pass, line);
    if (length == 0) return PieceEnd::LogEnded;
    // An escape ending in "m" ends the topic and stands in it as an empty
    // line; the rest of that line is lost.
    if (escapeWith(line, 'm')) {
      put(pass.captureStream, "\n");
      break;
    }
    if (startsWith(line, kNewsPrompt)) break;
    keepLine(pass, pass.captureStream, line, length);
  }
  closeCapture(pass.captureStream);
  return PieceEnd::Done;
}
