// The note start, in three steps: read the base note's text from the log,
// as far as the stored file can be compared with it; classify the note as
// new, kept already or changed; write its block.
//
// A stored note's text is compared whole, line by line as the note body
// stores lines, with what the log shows of it, up to the first line that is
// no text of it (a header, a prompt, a note line, a sent mail): that line is
// left to the note body, which begins with it. The lines compared are held,
// so that a changed note's new file begins with all of them.
#include <cstring>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "board/note_kind.h"
#include "capture/lines.h"
#include "capture/mail.h"
#include "platform/screen.h"
#include "scan/piece_records.h"
#include "scan/streams.h"
#include "store/note_heads.h"
#include "store/text_files.h"
#include "text/line_hash.h"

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
  if (!openCapture(pass, pass.captureStream, kCutBoards, openPath(board), kExitCannotOpenLog, board.noteFileName))
    return false;
  recordPiece(pass, PieceKind::Note, pass.captureStream);
  return true;
}

bool put(PassContext& pass, const char* line) { return put(pass, pass.captureStream, line); }

// Reads a new note's first line, unless it is no text of the note.
// Returns how many lines were read (0 at the log's end); `stopped`: the
// line read is no text of it.
int readFirstLine(PassContext& pass, BoardState& board, bool& stopped) {
  size_t length = nextLine(pass, pass.currentLine);
  if (length == 0) return 0;
  std::memcpy(board.firstLine, pass.currentLine, length + 1);
  stopped = endsBaseText(pass.currentLine, length);
  return 1;
}

// Lines after the note line (its look-ahead apart) that a changed note's
// new file begins with, however soon its text differed.
constexpr int kBlockLines = 3;

// What reading a stored note's text from the log came to.
struct Reading {
  NoteKind kind = NoteKind::Kept;
  bool ended = false;    ///< the text ended (else a line differed and the body goes on after it)
  TextEnd end = TextEnd::Log;
  bool mail = false;     ///< a sent mail in the text was cut; what it showed is in BoardState::heldScreen
  bool failed = false;
};

// Cuts a sent mail met in a stored note's text. What it shows is held: the
// note's own screen lines, which come first, are known once its text ends.
PieceEnd cutHeldMail(PassContext& pass, BoardState& board) {
  pass.heldScreen = &board.heldScreen;
  PieceEnd end = mailFromNote(pass, board, false);
  pass.heldScreen = nullptr;
  return end;
}

// Shows what the sent mails in the note's text showed, after the note's lines.
void showHeldScreen(BoardState& board) {
  if (board.heldScreen.empty()) return;
  screenWrite(board.heldScreen.data(), board.heldScreen.size());
  board.heldScreen.clear();
}

// Reads a stored note's text from the log and compares it with the stored
// one, holding the lines as they would be stored, until the text ends or
// differs. The line that ended it, if any, is in currentLine. A sent mail
// in the text is cut as the note body cuts it, and the line that ended it
// is a line of the text.
Reading readAndCompare(PassContext& pass, BoardState& board, const StoredNote& stored) {
  Reading r;
  TextComparison at;
  board.compared.clear();
  board.heldScreen.clear();
  bool first = true;
  bool differs = false;
  // Once a line differed, the lines up to the third read still go into the
  // new file unshown, as the replacement block has always taken them.
  for (int read = 0; !differs || read < kBlockLines; ++read) {
    size_t length = nextLine(pass, pass.currentLine);
    const char* text = nullptr;
    size_t n = 0;
    BaseTextLine line = length == 0 ? BaseTextLine::Ends : baseTextLine(pass.currentLine, length, text, n);
    bool afterMail = false;
    while (line == BaseTextLine::SentMail && !differs) {
      r.mail = true;
      PieceEnd mail = cutHeldMail(pass, board);
      if (mail == PieceEnd::Failed) {
        r.failed = true;
        return r;
      }
      length = mail == PieceEnd::LogEnded ? 0 : std::strlen(pass.currentLine);
      line = length == 0 ? BaseTextLine::Ends : baseTextLine(pass.currentLine, length, text, n);
      afterMail = true;
    }
    if (line == BaseTextLine::Ends || line == BaseTextLine::SentMail) {
      r.ended = true;
      r.end = length == 0 ? TextEnd::Log : TextEnd::Note;
      break;
    }
    // The body keeps the line that ended a mail as it stands.
    if (afterMail) {
      line = BaseTextLine::Kept;
      text = pass.currentLine;
      n = length;
    }
    // A first line that is the look-ahead mark is kept as the blocks keep
    // it; the body drops the marks after it. No stored text holds them.
    if (first && line == BaseTextLine::Dropped && startsWith(pass.currentLine, kBaseNoteStart))
      board.compared.append(pass.currentLine, length);
    first = false;
    if (line == BaseTextLine::Dropped) continue;
    board.compared.append(text, n);
    if (leftOutOfText(text)) continue;
    if (!differs && !compareNoteLine(at, stored.text.data(), stored.text.size(), lineHash(text, n), text[0] == 'T'))
      differs = true;
  }
  r.kind = differs ? NoteKind::Changed : classifyNote(at, stored.text.size(), r.end);
  return r;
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

// A changed note's new file: the note line, its look-ahead, and the lines
// compared.
bool writeReplacementBlock(PassContext& pass, const BoardState& board) {
  return put(pass, board.noteLine) && (!board.startedByLookAhead || put(pass, board.baseLine)) &&
         (writeText(pass.captureStream, board.compared.data(), board.compared.size()) ||
          writeFailed(pass, pass.captureStream));
}

BoardStep failed(bool ok) { return ok ? BoardStep::LogEnded : BoardStep::Failed; }

// A new note: its first line, then the new-note block.
BoardStep startNewNote(PassContext& pass, BoardState& board) {
  ++pass.counts.notesNew;
  bool stopped = false;
  if (readFirstLine(pass, board, stopped) == 0) {
    // The log ends at the note line: the note's file still begins with
    // what the log had of it.
    board.firstLine[0] = '\0';
    return failed(openNoteFile(pass, board) && writeNewNoteBlock(pass, board, true));
  }
  // The note body begins with a first line that is no text of the note.
  board.bodyLineReady = stopped;
  return openNoteFile(pass, board) && writeNewNoteBlock(pass, board, !stopped) ? BoardStep::Body : BoardStep::Failed;
}
}  // namespace

PieceEnd mailFromNote(PassContext& pass, const BoardState& board, bool noteOpen) {
  // As the note's own record names it: by the note file open for its body,
  // else resolved (a stored note's text is read before its file is opened).
  if (noteOpen && isOpen(pass.captureStream) && !pass.captureStream.discard)
    return cutSendMail(pass, pass.store.names.startRelativeView(pass.captureStream.path));
  std::string note;
  pass.store.names.resolvePlace(openPath(board), note);
  return cutSendMail(pass, note);
}

BoardStep startNote(PassContext& pass, BoardState& board) {
  std::memcpy(board.noteLine, pass.currentLine, sizeof board.noteLine);
  enterBoardDir(pass.store, board);
  buildNoteFileName(board.name.notePrefix, board.noteLine, board.noteFileName);
  board.nestedBoard = false;
  setNotePath(board);
  board.stored = nullptr;

  StoredNote* stored = storedNote(pass.store, board.notePath, kNoteShape);
  screenPrint(stored ? kExistingNoteNotice : kNewNoteNotice);
  if (!stored) return startNewNote(pass, board);

  Reading r = readAndCompare(pass, board, *stored);
  if (r.failed) {
    showHeldScreen(board);
    return BoardStep::Failed;
  }
  // The line that ended the note's text, if any, begins the body.
  board.bodyLineReady = r.ended && r.end == TextEnd::Note;
  bool logEnded = r.ended && r.end == TextEnd::Log;
  if (r.kind == NoteKind::Kept) {
    ++pass.counts.notesAppended;
    // What follows the stored note's text is new, but for the responses
    // the file holds. A sent mail in the text shows after the file's name.
    if (logEnded && !r.mail) return BoardStep::LogEnded;
    bool opened = openNoteFile(pass, board);
    showHeldScreen(board);
    if (!opened) return BoardStep::Failed;
    if (logEnded) return BoardStep::LogEnded;
    board.stored = stored;
    return BoardStep::Body;
  }
  ++pass.counts.notesChanged;
  archiveOldNote(pass, board);  // `stored` is forgotten with the old file
  board.keepFirstLine = true;
  bool written = openNoteFile(pass, board) && writeReplacementBlock(pass, board);
  showHeldScreen(board);
  if (!written) return BoardStep::Failed;
  return logEnded ? BoardStep::LogEnded : BoardStep::Body;
}
