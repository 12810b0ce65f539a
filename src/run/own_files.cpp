// Telling the cutter's own files from logs, by name and, for a note file's
// name, by its first line.
#include "run/own_files.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "board/board_texts.h"
#include "store/names.h"
#include "store/store.h"
#include "store/text_files.h"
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
bool isDigits(const std::string& text, size_t from, size_t to) {
  return from < to && std::all_of(text.begin() + long(from), text.begin() + long(to), isAsciiDigit);
}

// A note file's name: a prefix, a dot and three digits or more; a kept
// copy adds a dot and a number.
bool isNoteFileName(const std::string& name) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || !isDigits(name, dot + 1, name.size())) return false;
  if (name.size() - dot - 1 >= 3) return true;
  size_t inner = name.rfind('.', dot - 1);
  return inner != std::string::npos && inner > 0 && dot - inner - 1 >= 3 && isDigits(name, inner + 1, dot);
}

// A note file begins with its note line; a script log begins with what the
// terminal showed before the first menu, so a log named LOG.001 is still cut.
bool beginsWithNoteLine(Store& store, const std::string& path) {
  auto input = std::make_unique<TextReader>();
  if (!openForRead(store, *input, path.c_str(), 512)) return false;
  char line[8];
  int n = readLine(*input, line, sizeof line);
  closeFile(*input);
  return n >= 4 && std::memcmp(line, kNoteWord, 4) == 0;
}
}  // namespace

OwnFile ownFileKind(Store& store, const BoardSelectionList& boardList, const std::string& directory,
                    const FoundFile& file) {
  if (endsWithFolded(file.name, ".lzh")) return OwnFile::Archive;
  if (boardList.formatFileRead && file.id == boardList.formatFile) return OwnFile::FormatFile;
  if (!isStartDirectory(store, directory)) return OwnFile::None;
  for (const char* capture : {"telegram.log", "chat.log", "topics.log", "mail.log", "sendmail.log"})
    if (sameNameFolded(file.name.c_str(), capture)) return OwnFile::CaptureFile;
  size_t len = file.name.size();
  bool roomFile = len >= 8 && len <= 13 && sameNameFolded(file.name.substr(0, 4).c_str(), "room") &&
                  endsWithFolded(file.name, ".log");
  if (roomFile) return OwnFile::RoomFile;
  std::string start = store.startDirectory();
  if (start.empty() || start.back() != '/') start += '/';
  if (isNoteFileName(file.name) && beginsWithNoteLine(store, start + file.name)) return OwnFile::NoteFile;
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
