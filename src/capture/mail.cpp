// Mail. A received mail is kept as the host showed it; a sent mail is the
// user's typing, so each line is cleaned before anything looks at it.
#include "capture/mail.h"

#include <cstring>

#include "capture/lines.h"
#include "scan/cut_bs.h"
#include "scan/piece_records.h"
#include "scan/streams.h"
#include "text/ascii.h"
#include "scan/notice.h"
#include "text/sjis.h"

namespace {
// Any prompt of the main menu ("MAIN>", "MAIN>>"): four bytes end a mail.
constexpr char kMainPromptStart[] = "MAIN";
constexpr char kReadMailPrompt[] = "READMAIL";

// The editor's commands: /E, /W, /H, /C, /T in either case.
bool isSlashCommand(const char* line) {
  if (line[0] != '/') return false;
  char letter = upperAscii(line[1]);
  return letter != '\0' && std::strchr("EWHCT", letter) != nullptr;
}
// Both kinds of mail open their file in the start directory, announce it
// and head it with the stamp.
bool beginMail(AppendFile& stream, CutKind kind, const char* name, const char* notice, PassContext& pass,
               PieceKind piece, std::string_view fromNote = {}) {
  if (!openCapture(pass, stream, kind, name)) return false;
  if (!stream.discard) showNotice(pass, kColourTopicMail, notice);
  recordPiece(pass, piece, stream, fromNote);
  return putStamp(pass, stream);
}
}  // namespace

PieceEnd cutMail(PassContext& pass) {
  ++pass.counts.mail;
  char* line = pass.currentLine;
  if (!beginMail(pass.captureStream, kCutMail, "mail.log", "** Recieve Mail **", pass, PieceKind::Mail) || !put(pass, pass.captureStream, "\n") ||
      !keepLine(pass, pass.captureStream, line, std::strlen(line)))
    return PieceEnd::Failed;
  for (;;) {
    size_t length = nextLine(pass, line);
    if (length == 0) return PieceEnd::LogEnded;
    if (escapeWith(line, 'm')) {
      if (!keepAfterReset(pass, pass.captureStream, line, length)) return PieceEnd::Failed;
      continue;
    }
    if (escapeWith(line, '3')) continue;
    if (startsWith(line, kMainPromptStart)) break;
    if (startsWith(line, kReadMailPrompt)) break;
    if (menuShape(line)) break;
    if (!keepLine(pass, pass.captureStream, line, length)) return PieceEnd::Failed;
  }
  return closeCapture(pass, pass.captureStream) ? PieceEnd::Done : PieceEnd::Failed;
}

PieceEnd cutSendMail(PassContext& pass, std::string_view fromNote) {
  ++pass.counts.sentMail;
  char* line = pass.currentLine;
  if (!beginMail(pass.sideStream, kCutSendMail, "sendmail.log", "** Send Mail **", pass, PieceKind::SentMail, fromNote))
    return PieceEnd::Failed;
  for (;;) {
    size_t length = nextLine(pass, line);
    if (length == 0) return PieceEnd::LogEnded;
    if (!cutBS(line, length)) return failPass(pass, cutBSStop());
    if (line[0] == '.' && line[1] == '\n') break;
    if (escapeWith(line, '3')) continue;
    if (escapeWith(line, 'm')) {
      if (!keepAfterReset(pass, pass.sideStream, line, length, "log:")) return PieceEnd::Failed;
      continue;
    }
    if (startsWith(line, kMainPromptStart)) break;
    if (isSlashCommand(line)) continue;
    if (menuShape(line)) break;
    if (jstrcmp(line, kUnknownRecipient) == 0) break;
    if (!keepLine(pass, pass.sideStream, line, length, "log:")) return PieceEnd::Failed;
  }
  return closeCapture(pass, pass.sideStream) ? PieceEnd::Done : PieceEnd::Failed;
}
