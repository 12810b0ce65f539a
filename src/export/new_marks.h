// What the site marks new. Where the collection has a piece index, what its
// latest run added: the pieces of every record of the run of its last
// record, whatever their kind, notes included. Without an index (a
// collection cut before there was one), what was cut since the last export
// (since_last.h).
#pragma once
#include <cstdint>
#include <string>

#include "export/piece_index_reader.h"

struct SinceLast;
struct Store;

struct NewMarks {
  bool byRun = false;  ///< the index holds a record: new is what its latest run added
  uint32_t run = 0;    ///< the latest run
  bool dated = false;  ///< `last` holds a date
  StampTime last;      ///< the date of the log the last record was cut from
};

/// Reads the latest run from the last record of the index in `start`. False
/// (errno set) when the index is there but cannot be read.
bool readNewMarks(Store& store, const std::string& start, NewMarks& marks);

/// Whether a piece is new: by the mark it begins at (nullptr where the
/// index does not cover it) when there is an index, else by the date of
/// the log it was cut from (`stamp`, nullptr when it has none).
bool pieceIsNew(const NewMarks& marks, const SinceLast& since, const PieceMarkFields* mark, const StampTime* stamp);
