// Every version of a note that the collection holds: the note file, its
// kept copies ("NEWS.005.1", beside it) and the old texts archived in the
// start directory's LZH archives, newest first, for the note's history.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/collection.h"
#include "export/site.h"

struct NoteVersion {
  enum Source { Current, Kept, Archived } source = Current;
  std::string name;      ///< the kept copy's or the archive's file name, Shift-JIS; empty for the note file
  int64_t modified = 0;  ///< when its text was last changed, Unix time; 0 when not known
  std::string text;      ///< as a text reader gives it: no CR or NUL, up to a Ctrl-Z
};

/// The last archive read, so that the notes of one archive cost one read.
struct ArchiveCache {
  std::string name;
  std::string bytes;
  int error = 0;  ///< why it could not be read; 0 when it was
};

/// Reads every version of `note` into `versions`, the note file first and
/// then the older ones, newest first by their times of change. False on a
/// failure, recorded in `site`; an archive that holds the note but is not
/// whole gives what it holds whole.
bool readNoteVersions(Site& site, const BoardEntry& board, const NoteEntry& note, ArchiveCache& cache,
                      std::vector<NoteVersion>& versions);
