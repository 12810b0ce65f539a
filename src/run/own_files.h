// The cutter's own files, which are never logs: the capture and room files
// it appends to in the start directory, the note files it puts there when a
// board's directory cannot be made, the day's archives, and the run's
// format file. Cut, each would be read while the pass appends to it, and
// with -d be deleted with all it held; so the search passes over them
// silently, and they count nowhere.
#pragma once
#include <string>

#include "scan/board_selection.h"
#include "store/dir_search.h"

struct Store;

enum class OwnFile {
  None,         ///< a log, as far as the cutter can tell
  CaptureFile,  ///< telegram.log, chat.log, topics.log, mail.log or sendmail.log
  RoomFile,     ///< room12.log, Room7.log: "room", an id of at most five bytes, ".log"
  NoteFile,     ///< NEWS.005 or its kept copy NEWS.005.1 that begins with its note line
  Archive,      ///< a name ending ".lzh", in any case and any directory
  FormatFile,   ///< the format file this run read, under whatever name
};

/// What `file`, found by a search of `directory` (a pattern's directory
/// part: empty, relative to the start directory, or absolute), is of the
/// cutter's own files; `boardList` tells the run's format file.
OwnFile ownFileKind(Store& store, const BoardSelectionList& boardList, const std::string& directory,
                    const FoundFile& file);

/// The kind in words, for a user: "a capture file", "a room file", ...
const char* ownFileWords(OwnFile kind);
