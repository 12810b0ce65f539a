// What the levels of the board capture share: the board's names, the lines
// of the note being started, and the steps they hand over to each other.
//
// The levels: header processing and the header wait (board.cpp), the note
// start (note_start.cpp, with archive.cpp for a changed base note) and the
// note body (note_body.cpp). Each returns the step that comes next, so the
// capture reads as the states it moves through.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/board_name.h"
#include "scan/pass_context.h"
#include "store/note_heads.h"

enum class BoardStep { Header, Wait, NoteStart, Body, Done, LogEnded, Failed };

/// The board capture's own state, from its hand-over to its end.
struct BoardState {
  BoardName name;  ///< derived anew at every board header
  /// The board has two levels; set at its header and cleared by its first
  /// note start, so only that one makes the parent directory.
  bool nestedBoard = false;
  /// The new-note block keeps the line after the note line: set at each
  /// board header and by an archived change; cleared by a new-note block.
  bool keepFirstLine = false;
  char noteFileName[kNoteFileNameSize];
  /// Where the note file lies, relative to the start directory: in the
  /// board directory, or the start directory when that cannot be used.
  char notePath[kNoteFileNameSize + 256];
  bool inBoardDir = false;  ///< the note file lies in the board directory
  char noteLine[256];
  char firstLine[256];  ///< a new note's first line read after its note line
  char baseLine[256];
  bool startedByLookAhead = false;  ///< baseLine holds the "[ BASENOTE" line
  /// currentLine holds the note body's first line: the note start read it
  /// and it is no text of the base note.
  bool bodyLineReady = false;
  /// The note start: the lines of a stored note's text compared so far, as
  /// the note body would store them, for the new file when it changed.
  std::string compared;
  /// The note start: what the sent mails in a stored note's text showed,
  /// held until the note's own screen lines are out.
  std::string heldScreen;

  /// The stored note the body appends to (a kept note's), or nullptr: the
  /// body adds to it each response it writes, and writes none it holds.
  StoredNote* stored = nullptr;
  /// Where the body is in the lines it writes, while `stored` is set.
  bool atLineStart = true;   ///< the next piece written begins a line
  bool inResponse = false;   ///< a response's lines are being written
  /// The stored note has a response with the current one's note line: its
  /// lines are held until it ends, and written unless the file holds them.
  bool holding = false;
  uint64_t responseKey = 0;   ///< lineHash of the response's note line
  uint64_t responseHash = 0;  ///< addLineHash over its lines so far
  std::string held;           ///< the held response's lines, as they would be written
  std::string heldEcho;       ///< what -r shows of them
};

/// With the header in currentLine: announce it, apply the selection list,
/// derive the names. Wait, or Done when the list skips the board.
BoardStep processHeader(PassContext& pass, BoardState& board);

/// Reads up to the board's first note line (NoteStart), a further header,
/// the end of the scan (Done) or the end of the log.
BoardStep waitForNote(PassContext& pass, BoardState& board);

/// Finds the board directory usable, making it when missing; the note file
/// goes to the start directory when it cannot be made or used.
void enterBoardDir(Store& store, BoardState& board);

/// With the note line in currentLine: decides new, unchanged or changed,
/// opens the note file and writes its block. Body, or LogEnded.
BoardStep startNote(PassContext& pass, BoardState& board);

/// Cuts a sent mail begun inside the current note (cutSendMail), its piece
/// recorded as from the note's file. `noteOpen`: the note body's, with the
/// note's file open as the capture stream (else it may hold the last note's).
PieceEnd mailFromNote(PassContext& pass, const BoardState& board, bool noteOpen);

/// Writes the note's lines up to its end; the step after it.
BoardStep cutNoteBody(PassContext& pass, BoardState& board);

/// The line is no text of the base note: the note ends at it, or it is a
/// note line (a response's or the next base note's), or it begins a sent
/// mail. The note start reads a base note's lines only up to such a line.
/// `length` is the line's, as read.
bool endsBaseText(const char* line, size_t length);

/// What a line of a base note's text as the log shows it is to the note
/// start: the rules tried once for all four questions.
enum class BaseTextLine {
  Ends,      ///< no text of it: the note ends, or a note line
  SentMail,  ///< begins a sent mail inside the note
  Dropped,   ///< text the note body drops
  Kept,      ///< text the note body stores as `text`, `stored` bytes
};
BaseTextLine baseTextLine(const char* line, size_t length, const char*& text, size_t& stored);

/// A line of a note's text, stored or shown, that no comparison of the
/// text looks at (NUL-terminated): a look-ahead mark, which the blocks keep
/// in their own places, and a lone ".", the line that ends a sent mail,
/// which the note holds when the note was read with a mail sent from it.
bool leftOutOfText(const char* text);

/// The note file's layout, for the store to read a stored note by.
extern const NoteShape kNoteShape;

/// Packs the old file of a changed base note into the log's dated archive
/// and removes it, or keeps it beside itself when the archive cannot be
/// shown to hold it.
void archiveOldNote(PassContext& pass, BoardState& board);

/// "94-5-14" for a log dated 14 May 1994.
void archiveName(uint16_t dosDate, char* out, size_t size);
