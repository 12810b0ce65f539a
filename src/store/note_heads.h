// What a stored note file holds, for the note start to compare a base note
// read again with, and for the note body to tell a response it holds
// already: a hash of each line of the base note's text and one of each
// response. A note file is read for it at most once per run while it is
// held here; the note body adds what it appends, and the store forgets it
// when this process removes or renames the file and after another program
// ran.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "store/text_files.h"

struct Store;

/// How a note file is laid out, as the board capture writes it.
struct NoteShape {
  /// The line begins a response (its note line).
  bool (*beginsResponse)(const char* line);
  /// The line is kept in the file but is no text of the base note (its
  /// look-ahead mark).
  bool (*leftOut)(const char* line);
};

/// One note file's text, as hashes (line_hash.h). The lines are those
/// readLine with 256 bytes reads.
struct StoredNote {
  /// The base note's text: the lines after the note line up to the first
  /// response, those NoteShape::leftOut leaves out left out.
  std::vector<uint64_t> text;
  /// Each response the file holds, in file order: the hash of its note
  /// line, and that of its lines (the note line and those up to the next
  /// response or the file's end) as addLineHash runs over them.
  std::vector<std::pair<uint64_t, uint64_t>> responses;
  /// Something was appended that the hashes do not show: read it again
  /// when asked next.
  bool stale = false;
};

struct NoteHeads {
  /// Stored notes by the file's place (NameIndex::startRelative).
  std::unordered_map<std::string, StoredNote> byPlace;
  /// The place asked for last; reused, so that asking allocates nothing.
  std::string place;
  /// Reads a note file; the note file is appended to next, through the
  /// same descriptor.
  TextReader reader;
};

/// The stored note at `path` (relative to the start directory), read when
/// it is not held already; nullptr when it cannot be opened for reading.
/// The pointer holds until the store next asks for a note or forgets one.
StoredNote* storedNote(Store& store, const char* path, const NoteShape& shape);
