// The files of a collection, which are never logs: the capture and room
// files appended to in its start directory, the note files (and their kept
// copies) put there when a board's directory cannot be made or in its board
// directories, the day's archives, and the run's format file. Cut, each
// would be read while the pass appends to it, and with -d be deleted with
// all it held; so the search passes over them silently, and they count
// nowhere.
//
// A collection is this run's start directory or any directory that holds
// a ledger (another collection, reached through LOG or a pattern's
// directory part); its board directories lie one or two levels below it.
#pragma once
#include <string>

#include "scan/board_selection.h"
#include "store/dir_search.h"

struct Store;

enum class OwnFile {
  None,         ///< a log, as far as the cutter can tell
  CaptureFile,  ///< telegram.log, chat.log, topics.log, mail.log or sendmail.log
  RoomFile,     ///< room12.log, Room7.log: "room", an id of at most five bytes, ".log"
  NoteFile,     ///< begins with a note line and has the name it gives: NEWS.005, C.abc, C.-1, its kept copy NEWS.005.1
  Archive,      ///< a name ending ".lzh", in any case and any directory
  FormatFile,   ///< the format file this run read, under whatever name
};

/// Where a searched directory lies among collections; told once per search.
struct CollectionPlace {
  bool root = false;      ///< a collection's start directory
  bool board = false;     ///< a board directory of one: a collection lies one or two levels up
  bool ours = false;      ///< that collection is this run's
  std::string rootPath;   ///< the collection's start directory, as the search reached it ("" for this run's)
};

/// Where `directory` (a pattern's directory part: empty, relative to the
/// start directory, or absolute) lies.
CollectionPlace collectionPlaceOf(Store& store, const std::string& directory);

/// What `file`, found by a search of `directory`, which lies at `place`, is
/// of a collection's own files; `boardList` tells the run's format file.
OwnFile ownFileKind(Store& store, const BoardSelectionList& boardList, const CollectionPlace& place,
                    const std::string& directory, const FoundFile& file);

/// The kind in words, for a user: "a capture file", "a room file", ...
const char* ownFileWords(OwnFile kind);
