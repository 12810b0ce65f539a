// What a stored note file begins with, for the note start to compare: its
// fourth line. A note file of four lines or more is read for it once per
// run, since appending cannot change its first four lines; it is read again
// after this process removed or renamed it and after another program ran
// (the store forgets it then).
#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>

#include "store/text_files.h"

struct Store;

struct NoteHeads {
  /// Fourth lines by the file's place (NameIndex::startRelative).
  std::unordered_map<std::string, std::string> byPlace;
  /// The place asked for last; reused, so that asking allocates nothing.
  std::string place;
  /// Reads a note file's head; the note file is appended to next, through
  /// the same descriptor.
  TextReader reader;
};

/// The fourth line of the file at `path` (relative to the start
/// directory), or the last line of a shorter file, into `line` as readLine
/// with 256 bytes reads it; empty for an empty file. Returns how many of the
/// first four lines the file has, or -1 when it cannot be opened for
/// reading.
int storedFourthLine(Store& store, const char* path, char (&line)[256]);
