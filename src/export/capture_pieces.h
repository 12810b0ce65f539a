// Reading a capture file (telegram.log, chat.log, ...) or a room file back
// as its pieces: each piece begins after a stamp line and goes on to the
// next one, and, where the piece index marks one, at the line it marks
// (each telegram of a log, each visit of a room). Lines come one at a
// time, so that a file of any size costs one buffer.
//
// A mark is used only where a line begins at its offset, and a mark of a
// kind that begins with a stamp only where that line is a stamp; other
// marks are passed over, and what the index does not cover reads as the
// stamps alone divide it.
#pragma once
#include <string>
#include <vector>

#include "export/collection.h"
#include "export/export_job.h"
#include "export/piece_index_reader.h"
#include "export/stamp_line.h"
#include "store/text_files.h"

struct CapturePieces {
  TextReader input;
  std::string file;  ///< the file's name in the start directory
  char line[4096];
  size_t len = 0;           ///< bytes in `line`, its "\n" included when it has one
  uint64_t lineOffset = 0;  ///< where `line` begins in the file, in bytes on the disk
  bool continues = false;   ///< `line` goes on from the part before it (a line longer than the buffer)
  bool opensPiece = false;  ///< `line` is the first of a piece
  bool stamped = false;     ///< the piece has a stamp (text before the first one has none)
  StampTime stamp;
  long piece = 0;  ///< the piece's number in the file, from 1
  bool marked = false;      ///< the piece begins at a mark of the index
  PieceMarkFields mark;     ///< that mark, when `marked`
  /// A stamp with nothing after it is a piece with no lines (a mail of no
  /// lines), handed over as a line of no bytes; telegram.log's stamps, one
  /// per log, are not.
  bool keepEmpty = false;
  /// Stamp lines divide the file; false for a room file, which has none.
  bool stamps = true;

  const PieceIndex* index = nullptr;
  const std::vector<PieceMark>* marks = nullptr;  ///< the file's, of the kinds asked for
  unsigned kinds = 0;                             ///< those kinds (pieceKindBit)
  size_t nextMark = 0;                            ///< the first not yet passed
  bool pendingStamp = false;  ///< a stamp read, its piece not yet begun
  const PieceMark* pendingMark = nullptr;  ///< that stamp's mark
  bool heldStamp = false;     ///< a stamp read after an empty piece, for the next call
  StampTime held;
  const PieceMark* heldMark = nullptr;
  bool atLineStart = true;
};

/// The marks that divide a capture file of `kind`: telegram.log's stamps
/// and telegrams, each other file's own kind.
unsigned pieceKindsOf(Kind kind);

/// Opens `file` of `start` to read from its start, its pieces divided at
/// the marks of `index` (none when nullptr) whose kind is in `kinds`
/// (pieceKindBit); the fields set before (keepEmpty, stamps) stay. False,
/// errno set, when it cannot be opened.
bool openPieces(Store& store, const std::string& start, CapturePieces& pieces, const std::string& file,
                const PieceIndex* index, unsigned kinds);

/// As openPieces with the job's index; on failure records it in `job`.
bool openCapturePieces(ExportJob& job, CapturePieces& pieces, const std::string& file, unsigned kinds = 0);

/// Reads the next line of a piece into `pieces.line`, passing over stamp
/// lines; false at the end of the file. A stamp with no line after it
/// makes no piece unless `keepEmpty` is set.
bool nextPieceLine(CapturePieces& pieces);

/// Closes the file; false, errno set, when a read failed.
bool closePieces(CapturePieces& pieces);

/// As closePieces; a failure is recorded in `job`.
bool closeCapturePieces(ExportJob& job, CapturePieces& pieces);
