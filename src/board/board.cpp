// The board level of the board capture: the dispatcher's hand-over, header
// processing, the wait for a board's first note, and entering its directory.
#include "board/board.h"

#include <cstring>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "platform/links.h"
#include "platform/screen.h"
#include "scan/notice.h"
#include "scan/streams.h"
#include "text/sjis.h"

BoardStep processHeader(PassContext& pass, BoardState& board) {
  // However the header came, the board's first note keeps the line after
  // its note line, so that its file has the layout a re-read compares.
  board.keepFirstLine = true;
  // Boards not cut are passed over as a format file's unlisted ones are.
  if (!(pass.options.kinds & kCutBoards)) return BoardStep::Done;
  // The header carries its own line end.
  printNotice(pass.options.hideStatus, kColourBoard, pass.currentLine, false);
  if (pass.boards.count > 0) {
    bool listed = isListedBoard(pass.boards, pass.currentLine);
    noteBoardMet(pass.boardsMet, pass.currentLine, listed);
    if (!listed) return BoardStep::Done;
  }
  deriveBoardName(pass.currentLine, board.name);
  board.nestedBoard = board.name.nested;
  return BoardStep::Wait;
}

BoardStep waitForNote(PassContext& pass, BoardState& board) {
  char* line = pass.currentLine;
  for (;;) {
    size_t len = nextLine(pass, line);
    if (len == 0) return BoardStep::LogEnded;
    // Here only the first three bytes are looked at: a settings title or a
    // header without its ">" counts too.
    if (len >= 2 && line[0] == '<' && line[1] != '<' && (len < 3 || line[2] != '>')) return BoardStep::Header;
    if (line[0] == '\x1b') continue;
    if (std::strcmp(line, kTypeForHelp) == 0) continue;
    if (jstrcmp(line, kScanCompleted) == 0) return BoardStep::Done;
    // Back at the main menu no note can follow.
    if (std::strncmp(line, kBoardMainPrompt, std::strlen(kBoardMainPrompt)) == 0) return BoardStep::Done;
    if (beginsWithNoteWord(line)) {
      board.startedByLookAhead = false;
      return BoardStep::NoteStart;
    }
  }
}

bool enterBoardDir(PassContext& pass, BoardState& board) {
  Store& store = pass.store;
  const BoardName& name = board.name;
  // A board's directory reached through a link another user planted in a
  // shared start directory would put its notes, kept copies and archived
  // paths wherever they chose. Looked at until the directory is known
  // usable, which it stays while the board is in use.
  if (name.dirUsable && store.usableDirs.find(std::string_view(name.boardDir)) == store.usableDirs.end()) {
    std::string link = refusedLinkOnPath(store.names.resolve(name.boardDir));
    if (!link.empty()) {
      failRefusedLink(pass, link.c_str());
      return false;
    }
  }
  board.inBoardDir = name.dirUsable && store.usableDirectory(name.boardDir);
  if (board.inBoardDir) return true;
  // The parent of a two-level board may exist already; that is no failure.
  if (board.nestedBoard && name.parentUsable) store.makeDirectory(name.parentDir);
  if (name.dirUsable && store.makeDirectory(name.boardDir)) screenPrintf(" Create new Directory :%s\n", name.boardDir);
  board.inBoardDir = name.dirUsable && store.usableDirectory(name.boardDir);
  return true;
}

PieceEnd cutBoard(PassContext& pass) {
  const char* line = pass.currentLine;
  if (jstrncmp(line, kTerminalSettingsTitle, kTerminalSettingsChars) == 0) return PieceEnd::Declined;
  if (std::strncmp(line, kMailMenuStart, std::strlen(kMailMenuStart)) == 0) return PieceEnd::Declined;
  // Every line buffer is written before it is read; only the names and
  // flags begin set.
  BoardState board;
  BoardStep step = BoardStep::Header;
  // What the store learnt of a board's directory it may forget once the
  // board is left: a reader of many boards is not to keep them all.
  auto leave = [&]() {
    if (board.name.dirUsable) pass.store.leaveBoard(board.name.boardDir);
  };
  for (;;) {
    switch (step) {
      case BoardStep::Header:
        leave();
        step = processHeader(pass, board);
        break;
      case BoardStep::Wait: step = waitForNote(pass, board); break;
      case BoardStep::NoteStart: step = startNote(pass, board); break;
      case BoardStep::Body: step = cutNoteBody(pass, board); break;
      case BoardStep::Done: leave(); return PieceEnd::Done;
      case BoardStep::LogEnded: leave(); return PieceEnd::LogEnded;
      case BoardStep::Failed: return PieceEnd::Failed;
    }
  }
}
