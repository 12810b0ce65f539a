// The note start: finds a base note's file and tells whether the note is
// new, kept already, or changed; opens the file and writes its block.
//
// A stored note file's fourth line is the base note's first text line, or
// its second, depending on how the note was begun; the two lines after the
// first one read from the log are compared with it for that reason.
//
// Only the base note's own text is read here, kept in a block or passed
// over: the first line that is no text of it (a header, a prompt, a note
// line, a sent mail) is left to the note body, which begins with it.
#include <cstring>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "store/note_heads.h"
#include "platform/screen.h"
#include "store/text_files.h"
#include "scan/streams.h"
#include "text/sjis.h"

namespace {
// Joined by hand, once per note start: both parts always fit.
static_assert(sizeof BoardState::notePath >= sizeof BoardName::boardDir + sizeof BoardState::noteFileName);
void setNotePath(BoardState& board) {
  size_t at = 0;
  if (board.inBoardDir) {
    at = std::strlen(board.name.boardDir);
    std::memcpy(board.notePath, board.name.boardDir, at);
    board.notePath[at++] = '/';
  }
  std::strcpy(board.notePath + at, board.noteFileName);
}


// Where the note's file is opened: by its path from the start directory.
const char* openPath(const BoardState& board) { return board.inBoardDir ? board.notePath : board.noteFileName; }

void writeNewNoteBlock(PassContext& pass) {
  BoardState& board = pass.board;
  bool text = !board.bodyLineReady;
  bool title = text && board.firstLine[0] == 'T';
  put(pass.captureStream, board.noteLine);
  if (text && pass.keepFirstLine && !title) put(pass.captureStream, board.firstLine);
  if (board.startedByLookAhead) put(pass.captureStream, board.baseLine);
  if (title) put(pass.captureStream, board.firstLine);
  pass.newNote = 0;
  if (pass.options.displayLog) screenPrintf("Log:%s", board.noteLine);
  pass.keepFirstLine = 0;
}

void writeReplacementBlock(PassContext& pass) {
  BoardState& board = pass.board;
  put(pass.captureStream, board.noteLine);
  if (board.startedByLookAhead) put(pass.captureStream, board.baseLine);
  put(pass.captureStream, board.firstLine);
  put(pass.captureStream, board.secondLine);
  if (!board.bodyLineReady) put(pass.captureStream, board.thirdLine);
  pass.replacedNote = 0;
}

void openNoteFile(PassContext& pass) {
  BoardState& board = pass.board;
  screenPrintf("File:%s\n", board.noteFileName);
  openCapture(pass, pass.captureStream, openPath(board), 2, board.noteFileName);
}
}  // namespace

BoardStep startNote(PassContext& pass) {
  BoardState& board = pass.board;
  std::memcpy(board.noteLine, pass.currentLine, sizeof board.noteLine);
  enterBoardDir(pass);
  buildNoteFileName(board.name.notePrefix, board.noteLine, board.noteFileName);
  pass.nestedBoard = 0;
  setNotePath(board);

  char fourth[256];
  if (storedFourthLine(pass.store, board.notePath, fourth) < 0) {
    screenPrint(kNewNoteNotice);
    ++pass.counts.notesNew;
    pass.newNote = 1;
    int length = readLine(pass.logStream, pass.currentLine, sizeof pass.currentLine);
    if (length <= 0) {
      // The log ends at the note line: the note's file still begins with
      // what the log had of it.
      board.firstLine[0] = '\0';
      board.bodyLineReady = false;
      openNoteFile(pass);
      writeNewNoteBlock(pass);
      endOfLog(pass);
      return BoardStep::LogEnded;
    }
    std::memcpy(board.firstLine, pass.currentLine, sizeof board.firstLine);
    board.bodyLineReady = endsBaseText(board.firstLine, size_t(length));
  } else {
    screenPrint(kExistingNoteNotice);
    int length = nextLine(pass, pass.currentLine);
    if (!length) return BoardStep::LogEnded;
    std::memcpy(board.firstLine, pass.currentLine, sizeof board.firstLine);
    // The lines after one that is no text of the note are not the note's:
    // reading stops there. The line that stopped it is still compared.
    bool stopped = endsBaseText(board.firstLine, size_t(length));
    bool haveSecond = !stopped && (length = readLine(pass.logStream, board.secondLine, sizeof board.secondLine)) > 0;
    stopped = stopped || (haveSecond && endsBaseText(board.secondLine, size_t(length)));
    bool haveThird =
        haveSecond && !stopped && (length = readLine(pass.logStream, board.thirdLine, sizeof board.thirdLine)) > 0;
    stopped = stopped || (haveThird && endsBaseText(board.thirdLine, size_t(length)));
    if (stopped && haveSecond) std::strcpy(pass.currentLine, haveThird ? board.thirdLine : board.secondLine);

    bool unchanged = (haveThird && jstrcmp(board.thirdLine, fourth) == 0) ||
                     (haveSecond && jstrcmp(fourth, board.secondLine) == 0);
    // Stopped before a second line of text, the note showed nothing that
    // could tell a change: it is taken as kept.
    if (unchanged || !haveThird) ++pass.counts.notesAppended;
    if (unchanged || (stopped && !haveThird)) {
      // The host shows a kept base note again: what follows its own text
      // is new.
      if (!stopped) {
        do {
          length = nextLine(pass, pass.currentLine);
          if (!length) return BoardStep::LogEnded;
        } while (!endsBaseText(pass.currentLine, size_t(length)));
      }
      board.bodyLineReady = true;
    } else if (!haveThird) {
      // The log ended before the note could be compared: keep the old file
      // as it is and add what the log still had.
      openNoteFile(pass);
      keepLine(pass, pass.captureStream, board.noteLine, "log:");
      if (board.startedByLookAhead) keepLine(pass, pass.captureStream, board.baseLine, "log:");
      keepLine(pass, pass.captureStream, board.firstLine, "log:");
      if (haveSecond) keepLine(pass, pass.captureStream, board.secondLine, "log:");
      endOfLog(pass);
      return BoardStep::LogEnded;
    } else {
      ++pass.counts.notesChanged;
      archiveOldNote(pass);
      pass.replacedNote = 1;
      pass.keepFirstLine = 1;
      board.bodyLineReady = stopped;
    }
  }

  openNoteFile(pass);
  if (pass.newNote) writeNewNoteBlock(pass);
  if (pass.replacedNote) writeReplacementBlock(pass);
  return BoardStep::Body;
}
