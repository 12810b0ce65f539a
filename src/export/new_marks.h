// What the site marks new. Where the collection has a piece index, what its
// latest run added: the pieces of every record of the run of the index's
// last record, whatever their kind. Without an index (a collection cut
// before there was one), what was cut since the last export (since_last.h).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "store/piece_index.h"

struct SinceLast;
struct StampTime;

struct NewMarks {
  bool byRun = false;  ///< an index was read: new is what its latest run added
  uint64_t run = 0;    ///< the latest run
  std::string runDate; ///< the date of the log its last record was cut from
  std::vector<std::pair<uint64_t, std::string>> noteRecords;  ///< (run, path) of every note record
  std::set<std::string> notes;  ///< the note files the latest run wrote, after finishNewMarks
};

/// Takes in one record of the index, in the index's order.
void addRecordToMarks(NewMarks& marks, const PieceRecord& record);

/// After the last record: which note files are new.
void finishNewMarks(NewMarks& marks);

/// Whether a piece is new: by its record (nullptr where the index does not
/// cover it) when there is an index, else by the date of the log it was
/// cut from (`stamp`, nullptr when it has none).
bool pieceIsNew(const NewMarks& marks, const SinceLast& since, const PieceRecord* record, const StampTime* stamp);
