// The note body: the lines of a note, as the log has them, up to the next
// base note, board header, scan prompt, end of the scan, responses header or
// main menu. A sent mail inside a note goes to sendmail.log and the note
// goes on with the mail's last line.
#include <cstring>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "capture/lines.h"
#include "capture/mail.h"
#include "platform/directory.h"
#include "scan/streams.h"
#include "text/sjis.h"

namespace {
void endNote(PassContext& pass) {
  enterStartDirectory();
  closeCapture(pass.captureStream);
}

bool isHeader(const char* line, size_t len) {
  return len >= 2 && line[0] == '<' && line[1] != '<' && (line[len - 1] == '>' || line[len - 2] == '>');
}

bool isResponseHeader(const char* line, size_t len) {
  return (len >= 5 && std::strncmp(line + 5, kResponseLine, kResponseStartBytes) == 0) ||
         std::strcmp(line, kResponseLine) == 0;
}
}  // namespace

BoardStep cutNoteBody(PassContext& pass) {
  BoardState& board = pass.board;
  char* line = pass.currentLine;
  char* lookAhead = pass.workLine;
  for (;;) {
    if (!nextLine(pass, line)) return BoardStep::LogEnded;
    size_t len = std::strlen(line);
    // The scan prompt goes to header processing as if it were a header.
    if (isHeader(line, len) || std::strcmp(line, kScanPrompt) == 0) {
      endNote(pass);
      return BoardStep::Header;
    }
    if (jstrcmp(line, kScanCompleted) == 0) {
      endNote(pass);
      pass.keepFirstLine = 0;
      return BoardStep::Done;
    }
    if (isResponseHeader(line, len)) {
      endNote(pass);
      return BoardStep::Done;
    }
    if (std::strncmp(line, kOpenPrompt, std::strlen(kOpenPrompt)) == 0) continue;
    if (std::strncmp(line, kBoardMainPrompt, std::strlen(kBoardMainPrompt)) == 0) {
      endNote(pass);
      return BoardStep::Done;
    }
    if (jstrncmp(line, kNoteWord, 4) == 0) {
      // Only the line after a note line tells a base note from a response.
      if (!nextLine(pass, lookAhead)) return BoardStep::LogEnded;
      if (std::strncmp(lookAhead, kBaseNoteMark, std::strlen(kBaseNoteMark)) == 0) {
        closeCapture(pass.captureStream);
        std::memcpy(board.baseLine, lookAhead, sizeof board.baseLine);
        board.startedByLookAhead = true;
        return BoardStep::NoteStart;
      }
      if (std::strncmp(lookAhead, kBaseNoteStart, std::strlen(kBaseNoteStart)) != 0) {
        put(pass.captureStream, line);
        keepLine(pass, pass.captureStream, lookAhead, "log:");
      } else {
        keepLine(pass, pass.captureStream, line, "log:");
      }
      continue;
    }
    if (std::strncmp(line, kBaseNoteStart, std::strlen(kBaseNoteStart)) == 0) continue;
    if (escapeWith(line, 'm')) {
      keepAfterReset(pass, pass.captureStream, line, "log:");
      continue;
    }
    if (jstrcmp(line, kSendMailLine) == 0) {
      if (cutSendMail(pass) == PieceEnd::LogEnded) return BoardStep::LogEnded;
      // The line that ended the mail, cleaned, is a line of the note.
    }
    keepLine(pass, pass.captureStream, line, "log:");
  }
}
