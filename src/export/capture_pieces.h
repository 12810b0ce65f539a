// Reading a capture file (telegram.log, chat.log, ...) back as its pieces:
// each piece begins after a stamp line and goes on to the next one. Lines
// come one at a time, so that a file of any size costs one buffer.
#pragma once
#include <string>

#include "export/export_job.h"
#include "export/stamp_line.h"
#include "store/text_files.h"

struct CapturePieces {
  TextReader input;
  std::string file;  ///< the file's name in the start directory
  char line[4096];
  size_t len = 0;           ///< bytes in `line`, its "\n" included when it has one
  bool continues = false;   ///< `line` goes on from the part before it (a line longer than the buffer)
  bool opensPiece = false;  ///< `line` is the first of a piece
  bool stamped = false;     ///< the piece has a stamp (text before the first one has none)
  StampTime stamp;
  long piece = 0;  ///< the piece's number in the file, from 1
  /// A stamp with nothing after it is a piece with no lines (a mail of no
  /// lines), handed over as a line of no bytes; telegram.log's stamps, one
  /// per log, are not.
  bool keepEmpty = false;

  bool pendingStamp = false;  ///< a stamp read, its piece not yet begun
  bool heldStamp = false;     ///< a stamp read after an empty piece, for the next call
  StampTime held;
  bool atLineStart = true;
};

/// Opens `file` of the start directory; on failure records it in `job`.
bool openCapturePieces(ExportJob& job, CapturePieces& pieces, const std::string& file);

/// Reads the next line of a piece into `pieces.line`, passing over stamp
/// lines; false at the end of the file. A stamp with no line after it
/// makes no piece unless `keepEmpty` is set.
bool nextPieceLine(CapturePieces& pieces);

/// Closes the file; false, recorded in `job`, when a read failed.
bool closeCapturePieces(ExportJob& job, CapturePieces& pieces);
