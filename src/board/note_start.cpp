// The note start: finds a base note's file and tells whether the note is
// new, kept already, or changed; opens the file and writes its block.
//
// A stored note file's fourth line is the base note's first text line, or
// its second, depending on how the note was begun; the two lines after the
// first one read from the log are compared with it for that reason.
#include <cstdio>
#include <cstring>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "board/note_heads.h"
#include "platform/directory.h"
#include "platform/screen.h"
#include "platform/text_file.h"
#include "scan/streams.h"
#include "text/sjis.h"

namespace {
void setNotePath(BoardState& board) {
  if (board.inBoardDir)
    std::snprintf(board.notePath, sizeof board.notePath, "%s/%s", board.name.boardDir, board.noteFileName);
  else
    std::snprintf(board.notePath, sizeof board.notePath, "%s", board.noteFileName);
}


// The note's file name relative to the current directory.
const char* openName(const BoardState& board) { return board.inBoardDir ? board.noteFileName : board.notePath; }

void writeNewNoteBlock(PassContext& pass) {
  BoardState& board = pass.board;
  bool title = board.firstLine[0] == 'T';
  put(pass.captureStream, board.noteLine);
  if (pass.keepFirstLine && !title) put(pass.captureStream, board.firstLine);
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
  put(pass.captureStream, board.thirdLine);
  pass.replacedNote = 0;
}

void openNoteFile(PassContext& pass) {
  BoardState& board = pass.board;
  screenPrintf("File:%s\n", board.noteFileName);
  openCapture(pass, pass.captureStream, openName(board), 2);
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
  if (storedFourthLine(board.noteFileName, fourth) < 0) {
    screenPrint(kNewNoteNotice);
    if (!nextLine(pass, pass.currentLine)) return BoardStep::LogEnded;
    std::memcpy(board.firstLine, pass.currentLine, sizeof board.firstLine);
    pass.newNote = 1;
  } else {
    screenPrint(kExistingNoteNotice);
    if (!nextLine(pass, pass.currentLine)) return BoardStep::LogEnded;
    std::memcpy(board.firstLine, pass.currentLine, sizeof board.firstLine);
    bool haveSecond = readLine(pass.logStream, board.secondLine, sizeof board.secondLine) > 0;
    bool haveThird = haveSecond && readLine(pass.logStream, board.thirdLine, sizeof board.thirdLine) > 0;

    bool unchanged = (haveThird && jstrcmp(board.thirdLine, fourth) == 0) ||
                     (haveSecond && jstrcmp(fourth, board.secondLine) == 0);
    if (unchanged) {
      // The host shows a kept base note again; only what follows the next
      // note line is new.
      while (jstrncmp(pass.currentLine, kNoteWord, 4) != 0)
        if (!nextLine(pass, pass.currentLine)) return BoardStep::LogEnded;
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
      archiveOldNote(pass);
      pass.replacedNote = 1;
      pass.keepFirstLine = 1;
    }
  }

  openNoteFile(pass);
  if (pass.newNote) writeNewNoteBlock(pass);
  if (pass.replacedNote) writeReplacementBlock(pass);
  return BoardStep::Body;
}
