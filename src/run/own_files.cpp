// Telling the cutter's own files from logs, by name and, for a note file's
// name, by its first line.
#include "run/own_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "board/board_name.h"
#include "board/board_texts.h"
#include "platform/ledger_file.h"
#include "platform/os_calls.h"
#include "store/names.h"
#include "store/store.h"
#include "text/ascii.h"

namespace {
bool endsWithFolded(const std::string& name, const char* suffix) {
  size_t len = std::strlen(suffix);
  return name.size() >= len && sameNameFolded(name.c_str() + name.size() - len, suffix);
}

// The capture and room files lie in the start directory, whatever path
// leads there (LOG=., a link to it).
bool isStartDirectory(Store& store, const std::string& directory) {
  if (directory.empty()) return true;
  FileId start, searched;
  return fileIdOf(store, store.startDirectory().c_str(), start) && fileIdOf(store, directory.c_str(), searched) &&
         start == searched;
}

bool holdsLedger(const std::string& directory) {
  struct stat st;
  return os::lstat((directory + kLedgerName).c_str(), &st) == 0;
}

bool isDigits(const std::string& text, size_t from, size_t to) {
  return from < to && std::all_of(text.begin() + long(from), text.begin() + long(to), isAsciiDigit);
}

// A note file is named by the note line it begins with: the board's prefix,
// which ends in a dot, then the digits that line gives ("005-1", "abc",
// "-1", none), and for a kept copy a dot and a number.
bool namedByItsNoteLine(const std::string& name, const char* noteLine) {
  char built[kNoteFileNameSize];
  buildNoteFileName("X.", noteLine, built);
  std::string digits = built + 2;
  size_t copyDot = name.rfind('.');
  std::string base = name;
  if (copyDot != std::string::npos && isDigits(name, copyDot + 1, name.size())) base = name.substr(0, copyDot);
  for (const std::string& candidate : {name, base})
    if (candidate.size() > digits.size() && candidate[candidate.size() - digits.size() - 1] == '.' &&
        sameNameFolded(candidate.c_str() + candidate.size() - digits.size(), digits.c_str()))
      return true;
  return false;
}

// A script log begins with what the terminal showed before the first menu,
// so a log named LOG.001 is still cut: a log is taken for a note file only
// when it begins with a note line whose name it has. Read as the reader
// reads (CR and NUL bytes dropped); its calls count apart, since every log
// found with a dot in its name is looked at.
bool isNoteFile(const std::string& directory, const std::string& name) {
  // A note named "." or ".." (a board of no name, no number) is kept as "_"
  // or "__".
  bool dotsName = name == "_" || name == "__";
  if (!dotsName && name.find('.', 1) == std::string::npos) return false;
  int fd = os::open((directory + name).c_str(), O_RDONLY | O_NONBLOCK, 0, faults::Own);
  if (fd < 0) return false;
  char head[256];
  ssize_t n = os::read(fd, head, sizeof head, faults::Own);
  os::close(fd, faults::Own);
  char line[sizeof head + 1];
  size_t got = 0;
  for (ssize_t i = 0; i < n && head[i] != '\n'; ++i)
    if (head[i] != '\r' && head[i] != '\0') line[got++] = head[i];
  line[got] = '\0';
  return beginsWithNoteWord(line) && (dotsName || namedByItsNoteLine(name, line));
}
}  // namespace

CollectionPlace collectionPlaceOf(Store& store, const std::string& directory) {
  CollectionPlace place;
  std::string dir = directory;
  if (!dir.empty() && dir.back() != '/') dir += '/';
  for (const char* up : {"", "../", "../../"}) {
    std::string candidate = dir + up;
    bool ours = isStartDirectory(store, candidate.empty() ? std::string() : candidate);
    if (ours || holdsLedger(candidate)) {
      place.root = *up == '\0';
      place.board = !place.root;
      place.ours = ours;
      if (!ours && !os::realPath(candidate.empty() ? "." : candidate.c_str(), place.rootPath)) place.rootPath = candidate;
      return place;
    }
  }
  return place;
}

OwnFile ownFileKind(Store& store, const BoardSelectionList& boardList, const CollectionPlace& place,
                    const std::string& directory, const FoundFile& file) {
  if (endsWithFolded(file.name, ".lzh")) return OwnFile::Archive;
  if (boardList.formatFileRead && file.id == boardList.formatFile) return OwnFile::FormatFile;
  if (!place.root && !place.board) return OwnFile::None;
  if (place.root) {
    for (const char* capture : {"telegram.log", "chat.log", "topics.log", "mail.log", "sendmail.log"})
      if (sameNameFolded(file.name.c_str(), capture)) return OwnFile::CaptureFile;
    size_t len = file.name.size();
    bool roomFile = len >= 8 && len <= 13 && sameNameFolded(file.name.substr(0, 4).c_str(), "room") &&
                    endsWithFolded(file.name, ".log");
    if (roomFile) return OwnFile::RoomFile;
  }
  std::string dir = directory;
  if (dir.empty()) dir = store.startDirectory();
  if (dir.empty() || dir.back() != '/') dir += '/';
  if (isNoteFile(dir, file.name)) return OwnFile::NoteFile;
  return OwnFile::None;
}

const char* ownFileWords(OwnFile kind) {
  switch (kind) {
    case OwnFile::None: return "a log";
    case OwnFile::CaptureFile: return "a capture file";
    case OwnFile::RoomFile: return "a room file";
    case OwnFile::NoteFile: return "a note file";
    case OwnFile::Archive: return "an archive";
    case OwnFile::FormatFile: return "the format file";
  }
  return "";
}
