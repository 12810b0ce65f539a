// The piece index (store/piece_index.h) as the exports read it: loaded once
// per export and kept per file as the marks of its pieces, sorted by
// offset, a few numbers each, so that the index of a large collection
// costs a few MiB. Nothing here trusts a mark: CapturePieces
// (capture_pieces.h) uses one only where a line of the file begins at its
// offset, and, for a kind whose pieces begin with a stamp, where that line
// is a stamp.
//
//   PieceIndex index;
//   if (!loadPieceIndex(store, start, pieceKindBit(PieceKind::Room), index)) ...warn, go on...
//   CapturePieces p;  p.stamps = false;  openPieces(store, start, p, "room3.log", &index);
//   while (nextPieceLine(p)) if (p.opensPiece && p.marked) ...p.mark.date, p.mark.run...
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/stamp_line.h"
#include "store/piece_index.h"

struct Store;

/// One record of the index, packed into 16 bytes.
struct PieceMark {
  uint64_t offset : 40 = 0;  ///< under 1 TiB; a record past that is left out
  uint64_t run : 24 = 0;     ///< saturated at kLastRun
  uint32_t date = 0;         ///< packed; 0 when the record gives none that reads as a date
  uint32_t extras : 24 = 0;  ///< 1 + its place in PieceIndex::extrasAt; 0 for none
  PieceKind kind : 8 = PieceKind::Stamp;
};
inline constexpr uint32_t kLastRun = (1u << 24) - 1;

struct PieceIndex {
  bool found = false;      ///< the start directory holds an index
  uint32_t latestRun = 0;  ///< the highest run of the marks kept
  /// By path as the records give it (relative to the start directory),
  /// folded as MS-DOS folds names (foldName): look a file up by marksOf.
  std::unordered_map<std::string, std::vector<PieceMark>> files;
  std::string extras;             ///< note, to and subject of the marks that have any, each after its length
  std::vector<uint32_t> extrasAt; ///< where each mark's begin in `extras`
};

/// A mark as a consumer reads it; the texts point into the index.
struct PieceMarkFields {
  PieceKind kind = PieceKind::Stamp;
  uint32_t run = 0;
  bool dated = false;
  StampTime date;
  std::string_view note, to, subject;  ///< empty when not known
};

/// The bit of `kind` in loadPieceIndex's set of kinds.
constexpr unsigned pieceKindBit(PieceKind kind) { return 1u << unsigned(kind); }
inline constexpr unsigned kAllPieceKinds = 0xffu;

/// Reads `start`/.snipwell-pieces, keeping the records of the kinds in
/// `kinds`; a later record for the same file and offset (the same piece
/// written again) replaces the earlier. No index is an empty one. False,
/// errno set, when the index could not be read to its end; a reader goes
/// on with the marks kept (perhaps none) as with an index that covers less.
bool loadPieceIndex(Store& store, const std::string& start, unsigned kinds, PieceIndex& index);

/// The marks of `path` (its name as the collection lists it; a name that
/// differs only in the case of ASCII letters is the same file), sorted by
/// offset; nullptr when the index has none.
const std::vector<PieceMark>* marksOf(const PieceIndex& index, const std::string& path);

/// The mark's fields.
PieceMarkFields markFields(const PieceIndex& index, const PieceMark& mark);

/// Whether a piece of this kind begins with a stamp line (chat.log,
/// topics.log, mail.log, sendmail.log, and telegram.log's stamps).
bool stampedPieceKind(PieceKind kind);
