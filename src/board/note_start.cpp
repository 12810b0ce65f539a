// The note start, in three steps: read the base note's head from the log,
// as far as the stored file can be compared with it; classify the note as
// new, kept already, changed, or cut short by the log's end; write its block.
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
#include "board/note_kind.h"
#include "platform/screen.h"
#include "scan/streams.h"
#include "store/note_heads.h"
#include "store/text_files.h"

namespace {
// Joined by hand, once per note start: both parts always fit, and a
// formatted join costs a twentieth of a board reader's cut.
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

bool openNoteFile(PassContext& pass, const BoardState& board) {
  screenPrintf("File:%s\n", board.noteFileName);
  return openCapture(pass, pass.captureStream, openPath(board), kExitCannotOpenLog, board.noteFileName);
}

bool put(PassContext& pass, const char* line) { return put(pass, pass.captureStream, line); }

bool keep(PassContext& pass, const char* line) {
  return keepLine(pass, pass.captureStream, line, std::strlen(line), "log:");
}

// Reads the lines of the base note's text that tell whether the stored
// file holds it: one for a new note, up to three for a stored one, stopping
// at a line that is no text of it. Returns false at the log's end before
// its first line, where a stored note has nothing to compare.
bool readNoteHead(PassContext& pass, BoardState& board, NoteHead& head) {
  char* lines[] = {board.firstLine, board.secondLine, board.thirdLine};
  int wanted = head.storedLines < 0 ? 1 : 3;
  for (; head.read < wanted && !head.stopped; ++head.read) {
    size_t length = nextLine(pass, pass.currentLine);
    if (length == 0) break;
    std::memcpy(lines[head.read], pass.currentLine, length + 1);
    head.stopped = endsBaseText(pass.currentLine, length);
  }
  if (head.read >= 2) head.second = board.secondLine;
  if (head.read >= 3) head.third = board.thirdLine;
  return head.read > 0 || head.storedLines < 0;
}

// What a note file begins with, when it is made: the note line, then the
// lines as the host showed them.
bool writeNewNoteBlock(PassContext& pass, BoardState& board, bool text) {
  bool title = text && board.firstLine[0] == 'T';
  if (!put(pass, board.noteLine)) return false;
  if (text && board.keepFirstLine && !title && !put(pass, board.firstLine)) return false;
  if (board.startedByLookAhead && !put(pass, board.baseLine)) return false;
  if (title && !put(pass, board.firstLine)) return false;
  if (pass.options.displayLog) screenPrintf("Log:%s", board.noteLine);
  board.keepFirstLine = false;
  return true;
}

bool writeReplacementBlock(PassContext& pass, const BoardState& board) {
  return put(pass, board.noteLine) && (!board.startedByLookAhead || put(pass, board.baseLine)) &&
         put(pass, board.firstLine) && put(pass, board.secondLine) &&
         (board.bodyLineReady || put(pass, board.thirdLine));
}

// The log ended before a stored note could be compared: the old file stays
// as it is and gets what the log still had.
bool writeCutShort(PassContext& pass, const BoardState& board, const NoteHead& head) {
  return openNoteFile(pass, board) && keep(pass, board.noteLine) &&
         (!board.startedByLookAhead || keep(pass, board.baseLine)) && keep(pass, board.firstLine) &&
         (head.read < 2 || keep(pass, board.secondLine));
}

BoardStep failed(bool ok) { return ok ? BoardStep::LogEnded : BoardStep::Failed; }
}  // namespace

BoardStep startNote(PassContext& pass, BoardState& board) {
  std::memcpy(board.noteLine, pass.currentLine, sizeof board.noteLine);
  enterBoardDir(pass.store, board);
  buildNoteFileName(board.name.notePrefix, board.noteLine, board.noteFileName);
  board.nestedBoard = false;
  setNotePath(board);

  NoteHead head;
  head.storedLines = storedFourthLine(pass.store, board.notePath, head.fourth);
  screenPrint(head.storedLines < 0 ? kNewNoteNotice : kExistingNoteNotice);
  if (!readNoteHead(pass, board, head)) return BoardStep::LogEnded;
  // The lines after one that is no text of the note are not the note's:
  // reading stopped there, and the note body begins with it.
  if (head.stopped && head.read >= 2) std::strcpy(pass.currentLine, head.read == 3 ? board.thirdLine : board.secondLine);

  switch (classifyNote(head)) {
    case NoteKind::New:
      ++pass.counts.notesNew;
      if (head.read == 0) {
        // The log ends at the note line: the note's file still begins with
        // what the log had of it.
        board.firstLine[0] = '\0';
        return failed(openNoteFile(pass, board) && writeNewNoteBlock(pass, board, true));
      }
      board.bodyLineReady = head.stopped;
      return openNoteFile(pass, board) && writeNewNoteBlock(pass, board, !head.stopped) ? BoardStep::Body
                                                                                         : BoardStep::Failed;
    case NoteKind::Kept:
      ++pass.counts.notesAppended;
      // The host shows a kept base note again: what follows its own text
      // is new.
      while (!head.stopped) {
        size_t length = nextLine(pass, pass.currentLine);
        if (length == 0) return BoardStep::LogEnded;
        head.stopped = endsBaseText(pass.currentLine, length);
      }
      board.bodyLineReady = true;
      return openNoteFile(pass, board) ? BoardStep::Body : BoardStep::Failed;
    case NoteKind::CutShort:
      ++pass.counts.notesAppended;
      return failed(writeCutShort(pass, board, head));
    case NoteKind::Changed:
      ++pass.counts.notesChanged;
      archiveOldNote(pass, board);
      board.keepFirstLine = true;
      board.bodyLineReady = head.stopped;
      return openNoteFile(pass, board) && writeReplacementBlock(pass, board) ? BoardStep::Body : BoardStep::Failed;
  }
  return BoardStep::Failed;
}
