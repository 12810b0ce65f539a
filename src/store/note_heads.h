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

/// A response a note file holds, as hashes: of its note line, and of its
/// lines (the note line and those up to the next response or the file's
/// end) as addLineHash runs over them. Both 0: an empty slot.
struct ResponseHashes {
  uint64_t key = 0;
  uint64_t lines = 0;
};

/// One note file's text, as hashes (line_hash.h). The lines are those
/// readLine with 256 bytes reads.
struct StoredNote {
  /// The base note's text: the lines after the note line up to the first
  /// response, those NoteShape::leftOut leaves out left out.
  std::vector<uint64_t> text;
  /// Each response the file holds, in a table open by the note line's
  /// hash (a power of two in size, at most half full, or empty), so that a
  /// thread with hundreds of responses finds one, or finds it missing, in
  /// a step or two. Versions of a response with the same note line follow
  /// each other.
  std::vector<ResponseHashes> responses;
  size_t responseCount = 0;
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

/// The note holds a response whose note line hashes to `key`.
bool holdsResponse(const StoredNote& note, uint64_t key);
/// The note holds a response of note line `key` and lines `lines`.
bool holdsResponse(const StoredNote& note, uint64_t key, uint64_t lines);
/// Adds a response written to the note's file.
void addResponse(StoredNote& note, uint64_t key, uint64_t lines);

/// The stored note at `path` (relative to the start directory), read when
/// it is not held already; nullptr when it cannot be opened for reading.
/// The pointer holds until the store next asks for a note or forgets one.
StoredNote* storedNote(Store& store, const char* path, const NoteShape& shape);
