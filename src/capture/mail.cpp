// Mail. A received mail is kept as the host showed it; a sent mail is the
// user's typing, so each line is cleaned before anything looks at it.
#include "capture/mail.h"

#include <algorithm>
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
// The host asks for a sent mail's addressee and subject on the lines before
// it: "宛先 ID: HANAKO", "件名: Re: ...". Only the few lines since the
// command's prompt are looked at, and only the log's last kilobyte.
constexpr char kAddresseeStart[] = "\x88\xb6\x90\xe6";  // 宛先
constexpr char kSubjectStart[] = "\x8c\x8f\x96\xbc";    // 件名
constexpr size_t kLookBack = 1024;
constexpr int kLookBackLines = 8;

// "MAIL> w", "MAIN>>": a prompt, where the lines of the command before end.
bool looksLikePrompt(const char* line) {
  int letters = 0;
  while (line[letters] >= 'A' && line[letters] <= 'Z') ++letters;
  return letters >= 2 && line[letters] == '>';
}

// The text after the line's first ':' or '：', blanks trimmed; false when
// there is none.
bool valueAfterColon(char* line, size_t length, std::string_view& value) {
  size_t i = 0;
  while (i < length && line[i] != ':' && !(line[i] == '\x81' && line[i + 1] == '\x46'))
    i += isLeadByte(static_cast<unsigned char>(line[i])) && i + 1 < length ? 2 : 1;
  if (i >= length) return false;
  i += line[i] == ':' ? 1 : 2;
  auto wideBlank = [&](size_t at) { return line[at] == '\x81' && line[at + 1] == '\x40'; };
  for (;;) {
    if (i < length && (line[i] == ' ' || line[i] == '\t')) ++i;
    else if (i + 1 < length && wideBlank(i)) i += 2;
    else break;
  }
  for (;;) {
    if (length > i && (line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
    else if (length >= i + 2 && wideBlank(length - 2)) length -= 2;
    else break;
  }
  value = std::string_view(line + i, length - i);
  return true;
}

// Fills `to` and `subject` (each 256 bytes) from the lines before the
// "[メール送信]" line just read, as the screen showed them; left empty when
// the log does not give them.
void hostAddressing(const PassContext& pass, char* to, char* subject) {
  to[0] = subject[0] = '\0';
  char window[kLookBack];
  size_t n = logBytesBefore(pass.logStream, window, sizeof window);
  // A full window may begin inside a line: that line is not looked at.
  size_t first = 0;
  if (n == sizeof window) {
    const void* nl = std::memchr(window, '\n', n);
    first = nl ? size_t(static_cast<const char*>(nl) - window) + 1 : n;
  }
  size_t end = n;
  for (int seen = 0; seen < kLookBackLines && end > first && (!to[0] || !subject[0]); ++seen) {
    const void* nl = end - 1 > first ? memrchr(window + first, '\n', end - 1 - first) : nullptr;
    size_t begin = nl ? size_t(static_cast<const char*>(nl) - window) + 1 : first;
    size_t lineEnd = end;
    end = begin;
    // Only the line's first bytes tell whether it is one to take: the rest
    // is looked at only then. (A read drops NUL bytes; so does this.)
    while (begin < lineEnd && window[begin] == '\0') ++begin;
    const char* start = window + begin;
    size_t raw = lineEnd - begin;
    char head[16] = {};
    std::memcpy(head, start, std::min(raw, sizeof head - 1));
    if (looksLikePrompt(head)) break;
    char* into = startsWith(head, kAddresseeStart) ? to : startsWith(head, kSubjectStart) ? subject : nullptr;
    if (!into || into[0]) continue;
    // The line without its line end, CR and NUL bytes dropped as a read
    // drops them.
    char line[256];
    size_t length = 0;
    for (size_t i = 0; i < raw && length < sizeof line - 1; ++i)
      if (start[i] != '\r' && start[i] != '\0' && start[i] != '\n') line[length++] = start[i];
    line[length] = '\0';
    std::string_view value;
    if (!cutBS(line, length) || !valueAfterColon(line, length, value)) continue;
    std::memcpy(into, value.data(), value.size());
    into[value.size()] = '\0';
  }
}

// Both kinds of mail open their file in the start directory, announce it
// and head it with the stamp.
bool beginMail(AppendFile& stream, CutKind kind, const char* name, const char* notice, PassContext& pass,
               PieceKind piece, std::string_view fromNote = {}) {
  if (!openCapture(pass, stream, kind, name)) return false;
  if (!stream.discard) showNotice(pass, kColourTopicMail, notice);
  if (piece == PieceKind::SentMail && !stream.discard) {
    char to[256], subject[256];
    hostAddressing(pass, to, subject);
    recordPiece(pass, piece, stream, fromNote, to, subject);
  } else {
    recordPiece(pass, piece, stream, fromNote);
  }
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
