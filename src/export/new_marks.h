// What the site marks new. Where the collection has a piece index, what its
// latest run added: the pieces of every record of that run, whatever their
// kind, notes included. Without an index (a collection cut before there
// was one), what was cut since the last export (since_last.h).
#pragma once
#include <cstdint>
#include <string>

#include "export/piece_index_reader.h"

struct SinceLast;

struct NewMarks {
  bool byRun = false;    ///< an index was read: new is what its latest run added
  uint32_t run = 0;      ///< the latest run
  bool dated = false;    ///< `last` holds a date
  StampTime last;        ///< the latest date of a log that run cut
};

/// Reads what is new from the loaded index, its records read as two
/// (`pieces` and `notes`); an index of no records leaves new to the last
/// export.
void readNewMarks(NewMarks& marks, const PieceIndex& pieces, const PieceIndex& notes);

/// Whether a piece is new: by the mark it begins at (nullptr where the
/// index does not cover it) when there is an index, else by the date of
/// the log it was cut from (`stamp`, nullptr when it has none).
bool pieceIsNew(const NewMarks& marks, const SinceLast& since, const PieceMarkFields* mark, const StampTime* stamp);
