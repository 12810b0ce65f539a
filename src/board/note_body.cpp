// The note body: the lines of a note, as the log has them, up to the next
// base note, board header, scan prompt, end of the scan, responses header or
// main menu. A sent mail inside a note goes to sendmail.log and the note
// goes on with the mail's last line. A line that ends the note is never
// written into it, wherever it stands: as a note line's look-ahead or as
// the line that ended a sent mail, it is handled by its own rule.
#include <array>
#include <cstring>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "capture/lines.h"
#include "capture/mail.h"
#include "scan/streams.h"
#include "text/sjis.h"

namespace {
bool endNote(PassContext& pass) {
  return closeCapture(pass, pass.captureStream);
}

// The step after the note ended, or Failed when its file could not be closed.
BoardStep endNoteThen(PassContext& pass, BoardStep next) { return endNote(pass) ? next : BoardStep::Failed; }

bool keep(PassContext& pass, const char* line, size_t length) {
  return keepLine(pass, pass.captureStream, line, length, "log:");
}

bool isHeader(const char* line, size_t len) {
  return len >= 2 && line[0] == '<' && line[1] != '<' && (line[len - 1] == '>' || line[len - 2] == '>');
}

// Each compare is tried only when the first byte agrees: nearly every line
// that gets this far is a note line, which would pay for all of them.
bool isResponseHeader(const char* line, size_t len) {
  return (len >= 5 && line[5] == kResponseLine[0] &&
          std::strncmp(line + 5, kResponseLine, kResponseStartBytes) == 0) ||
         (line[0] == kResponseLine[0] && std::strcmp(line, kResponseLine) == 0);
}

// The body's rules, in the order they are tried.
enum class Rule { Header, ScanCompleted, Response, OpenPrompt, MainPrompt, NoteLine, BaseNoteStart, ColourReset,
                  SendMail, Text };

// Every rule but the responses header needs one of these first bytes, and
// that one an ESC at the start or five bytes in; most text has neither.
constexpr std::array<bool, 256> kRuleFirstBytes = [] {
  std::array<bool, 256> tested{};
  for (char first : {'<', kScanPrompt[0], kScanCompleted[0], kResponseLine[0], kOpenPrompt[0], kBoardMainPrompt[0],
                     kNoteWord[0], kBaseNoteStart[0], '\x1b', kSendMailLine[0]})
    tested[static_cast<unsigned char>(first)] = true;
  return tested;
}();

// `len` is the line's strlen (a line as read holds no NUL).
Rule ruleFor(const char* line, size_t len) {
  if (!kRuleFirstBytes[static_cast<unsigned char>(line[0])] && !(len > 5 && line[5] == kResponseLine[0]))
    return Rule::Text;
  // The scan prompt goes to header processing as if it were a header.
  if (isHeader(line, len) || (line[0] == kScanPrompt[0] && std::strcmp(line, kScanPrompt) == 0)) return Rule::Header;
  if (jstrcmp(line, kScanCompleted) == 0) return Rule::ScanCompleted;
  if (isResponseHeader(line, len)) return Rule::Response;
  if (startsWith(line, kOpenPrompt)) return Rule::OpenPrompt;
  if (startsWith(line, kBoardMainPrompt)) return Rule::MainPrompt;
  if (beginsWithNoteWord(line)) return Rule::NoteLine;
  if (startsWith(line, kBaseNoteStart)) return Rule::BaseNoteStart;
  if (escapeWith(line, 'm')) return Rule::ColourReset;
  if (jstrcmp(line, kSendMailLine) == 0) return Rule::SendMail;
  return Rule::Text;
}

bool endsNote(Rule rule) {
  return rule == Rule::Header || rule == Rule::ScanCompleted || rule == Rule::Response || rule == Rule::MainPrompt;
}
}  // namespace

bool endsBaseText(const char* line, size_t length) {
  Rule rule = ruleFor(line, length);
  return endsNote(rule) || rule == Rule::NoteLine || rule == Rule::SendMail;
}

BoardStep cutNoteBody(PassContext& pass, BoardState& board) {
  char* line = pass.currentLine;
  char* lookAhead = pass.workLine;
  // The note start may have read the first line already.
  bool ready = board.bodyLineReady;
  board.bodyLineReady = false;
  size_t length = ready ? std::strlen(line) : 0;
  for (;;) {
    if (!ready) {
      length = nextLine(pass, line);
      if (length == 0) return BoardStep::LogEnded;
    }
    ready = false;
    switch (ruleFor(line, length)) {
      case Rule::Header:
        return endNoteThen(pass, BoardStep::Header);
      case Rule::Response:
      case Rule::ScanCompleted:
      case Rule::MainPrompt:
        return endNoteThen(pass, BoardStep::Done);
      case Rule::OpenPrompt:
      case Rule::BaseNoteStart:
        break;
      case Rule::NoteLine: {
        // Only the line after a note line tells a base note from a response.
        size_t aheadLength = nextLine(pass, lookAhead, sizeof pass.workLine);
        if (aheadLength == 0) return keep(pass, line, length) ? BoardStep::LogEnded : BoardStep::Failed;
        if (startsWith(lookAhead, kBaseNoteMark)) {
          if (!closeCapture(pass, pass.captureStream)) return BoardStep::Failed;
          std::memcpy(board.baseLine, lookAhead, sizeof board.baseLine);
          board.startedByLookAhead = true;
          return BoardStep::NoteStart;
        }
        Rule next = ruleFor(lookAhead, aheadLength);
        bool kept;
        if (endsNote(next) || next == Rule::SendMail) {
          kept = keep(pass, line, length);
          std::memcpy(line, lookAhead, sizeof pass.currentLine);
          length = aheadLength;
          ready = true;
        } else if (!startsWith(lookAhead, kBaseNoteStart)) {
          kept = putLine(pass, pass.captureStream, line, length) && keep(pass, lookAhead, aheadLength);
        } else {
          kept = keep(pass, line, length);
        }
        if (!kept) return BoardStep::Failed;
        break;
      }
      case Rule::ColourReset:
        if (!keepAfterReset(pass, pass.captureStream, line, length, "log:")) return BoardStep::Failed;
        break;
      case Rule::SendMail:
        switch (cutSendMail(pass)) {
          case PieceEnd::LogEnded: return BoardStep::LogEnded;
          case PieceEnd::Failed: return BoardStep::Failed;
          default: break;
        }
        // The line that ended the mail, cleaned, is a line of the note,
        // unless the note ends at it.
        length = std::strlen(line);
        if (endsNote(ruleFor(line, length)))
          ready = true;
        else if (!keep(pass, line, length))
          return BoardStep::Failed;
        break;
      case Rule::Text:
        if (!keep(pass, line, length)) return BoardStep::Failed;
        break;
    }
  }
}
