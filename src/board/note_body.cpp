// The note body: the lines of a note, as the log has them, up to the next
// base note, board header, scan prompt, end of the scan, responses header or
// main menu. A sent mail inside a note goes to sendmail.log and the note
// goes on with the mail's last line. A line that ends the note is never
// written into it, wherever it stands: as a note line's look-ahead or as
// the line that ended a sent mail, it is handled by its own rule.
//
// A response the stored file holds already is not written again. Only the
// body of a note read at its start (a kept one) looks: each response whose
// note line the file holds is held until it ends and written only when the
// file holds no response of the same bytes; the others go out as they are
// read. What it writes is added to the stored note, so that the next note
// start of the same file in this run need not read it.
#include <array>
#include <cstring>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "capture/lines.h"
#include "capture/mail.h"
#include "platform/screen.h"
#include "scan/streams.h"
#include "text/line_hash.h"
#include "text/sjis.h"

namespace {
// The response under way ended: a held one is written unless the file holds
// it; one that was written is now in the file.
bool endResponse(PassContext& pass, BoardState& board) {
  if (!board.inResponse) return true;
  board.inResponse = false;
  StoredNote& stored = *board.stored;
  bool write = !board.holding || !holdsResponse(stored, board.responseKey, board.responseHash);
  if (write && board.holding) {
    if (!writeText(pass.captureStream, board.held.data(), board.held.size()) && !writeFailed(pass, pass.captureStream))
      return false;
    if (pass.options.displayLog) screenWrite(board.heldEcho.data(), board.heldEcho.size());
  }
  if (write) addResponse(stored, board.responseKey, board.responseHash);
  board.holding = false;
  return true;
}

// Writes a piece of a note's line as stored, through the response it
// belongs to; `echo`: -r shows it after "log:".
bool write(PassContext& pass, BoardState& board, const char* text, size_t length, bool echo) {
  if (!board.stored) {
    return echo ? keepLine(pass, pass.captureStream, text, length, "log:")
                : putLine(pass, pass.captureStream, text, length);
  }
  uint64_t hash = lineHash(text, length);
  if (board.atLineStart && beginsWithNoteWord(text)) {
    if (!endResponse(pass, board)) return false;
    board.inResponse = true;
    board.responseKey = hash;
    board.responseHash = 0;
    board.holding = holdsResponse(*board.stored, hash);
    board.held.clear();
    board.heldEcho.clear();
  }
  board.atLineStart = endsLine(text, length);
  if (!board.inResponse) {
    // Text after the stored note's own: the hashes no longer show the file.
    board.stored->stale = true;
  } else {
    board.responseHash = addLineHash(board.responseHash, hash);
    if (board.holding) {
      board.held.append(text, length);
      if (echo) board.heldEcho.append("log:").append(text, length);
      return true;
    }
  }
  return echo ? keepLine(pass, pass.captureStream, text, length, "log:")
              : putLine(pass, pass.captureStream, text, length);
}

// Leaves the body at `next` with what it held written; the note file stays open.
BoardStep leave(PassContext& pass, BoardState& board, BoardStep next) {
  bool ok = !board.stored || endResponse(pass, board);
  board.stored = nullptr;
  return ok ? next : BoardStep::Failed;
}

// The step after the note ended, or Failed when its file could not be closed.
BoardStep endNoteThen(PassContext& pass, BoardState& board, BoardStep next) {
  next = leave(pass, board, next);
  if (next == BoardStep::Failed) return next;
  return closeCapture(pass, pass.captureStream) ? next : BoardStep::Failed;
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

BaseTextLine baseTextLine(const char* line, size_t length, const char*& text, size_t& stored) {
  text = line;
  stored = length;
  Rule rule = ruleFor(line, length);
  if (endsNote(rule) || rule == Rule::NoteLine) return BaseTextLine::Ends;
  switch (rule) {
    case Rule::SendMail:
      return BaseTextLine::SentMail;
    case Rule::OpenPrompt:
    case Rule::BaseNoteStart:
      return BaseTextLine::Dropped;
    case Rule::ColourReset:
      textAfterReset(line, length, text, stored);
      return BaseTextLine::Kept;
    default:
      return BaseTextLine::Kept;
  }
}

bool leftOutOfText(const char* text) {
  // `text` may be the "\n" a colour reset leaves, no whole line buffer:
  // compared up to its NUL.
  return (text[0] == kBaseNoteStart[0] && std::strncmp(text, kBaseNoteStart, sizeof kBaseNoteStart - 1) == 0) ||
         (text[0] == '.' && text[1] == '\n' && text[2] == '\0');
}

const NoteShape kNoteShape = {
    [](const char* line) { return beginsWithNoteWord(line); },
    leftOutOfText,
};

BoardStep cutNoteBody(PassContext& pass, BoardState& board) {
  char* line = pass.currentLine;
  char* lookAhead = pass.workLine;
  // The note start may have read the first line already.
  bool ready = board.bodyLineReady;
  board.bodyLineReady = false;
  board.atLineStart = true;
  board.inResponse = false;
  board.holding = false;
  size_t length = ready ? std::strlen(line) : 0;
  auto keep = [&](const char* text, size_t n) { return write(pass, board, text, n, true); };
  for (;;) {
    if (!ready) {
      length = nextLine(pass, line);
      if (length == 0) return leave(pass, board, BoardStep::LogEnded);
    }
    ready = false;
    switch (ruleFor(line, length)) {
      case Rule::Header:
        return endNoteThen(pass, board, BoardStep::Header);
      case Rule::Response:
      case Rule::ScanCompleted:
      case Rule::MainPrompt:
        return endNoteThen(pass, board, BoardStep::Done);
      case Rule::OpenPrompt:
      case Rule::BaseNoteStart:
        break;
      case Rule::NoteLine: {
        // Only the line after a note line tells a base note from a response.
        size_t aheadLength = nextLine(pass, lookAhead, sizeof pass.workLine);
        if (aheadLength == 0) return keep(line, length) ? leave(pass, board, BoardStep::LogEnded) : BoardStep::Failed;
        if (startsWith(lookAhead, kBaseNoteMark)) {
          if (endNoteThen(pass, board, BoardStep::NoteStart) == BoardStep::Failed) return BoardStep::Failed;
          std::memcpy(board.baseLine, lookAhead, sizeof board.baseLine);
          board.startedByLookAhead = true;
          return BoardStep::NoteStart;
        }
        Rule next = ruleFor(lookAhead, aheadLength);
        bool kept;
        if (endsNote(next) || next == Rule::SendMail) {
          kept = keep(line, length);
          std::memcpy(line, lookAhead, sizeof pass.currentLine);
          length = aheadLength;
          ready = true;
        } else if (!startsWith(lookAhead, kBaseNoteStart)) {
          kept = write(pass, board, line, length, false) && keep(lookAhead, aheadLength);
        } else {
          kept = keep(line, length);
        }
        if (!kept) return BoardStep::Failed;
        break;
      }
      case Rule::ColourReset: {
        const char* text;
        size_t rest;
        bool echo = textAfterReset(line, length, text, rest);
        if (!write(pass, board, text, rest, echo)) return BoardStep::Failed;
        break;
      }
      case Rule::SendMail:
        switch (mailFromNote(pass, board, true)) {
          case PieceEnd::LogEnded: return leave(pass, board, BoardStep::LogEnded);
          case PieceEnd::Failed: return BoardStep::Failed;
          default: break;
        }
        // The line that ended the mail, cleaned, is a line of the note,
        // unless the note ends at it.
        length = std::strlen(line);
        if (endsNote(ruleFor(line, length)))
          ready = true;
        else if (!keep(line, length))
          return BoardStep::Failed;
        break;
      case Rule::Text:
        if (!keep(line, length)) return BoardStep::Failed;
        break;
    }
  }
}
