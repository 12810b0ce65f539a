#include "run/own_files.h"

#include <cstring>

#include "platform/directory.h"
#include "platform/names.h"
#include "run/board_list.h"

namespace {
bool endsWithFolded(const std::string& name, const char* suffix) {
  size_t len = std::strlen(suffix);
  return name.size() >= len && sameNameFolded(name.c_str() + name.size() - len, suffix);
}

// The capture and room files lie in the start directory, whatever path
// leads there (LOG=., a link to it).
bool isStartDirectory(const std::string& directory) {
  if (directory.empty()) return true;
  FileId start, searched;
  return fileIdOf(startDirectory().c_str(), start) && fileIdOf(directory.c_str(), searched) && start == searched;
}
}  // namespace

OwnFile ownFileKind(const std::string& directory, const FoundFile& file) {
  if (endsWithFolded(file.name, ".lzh")) return OwnFile::Archive;
  if (boardList.formatFileRead && file.id == boardList.formatFile) return OwnFile::FormatFile;
  if (!isStartDirectory(directory)) return OwnFile::None;
  for (const char* capture : {"telegram.log", "chat.log", "topics.log", "mail.log", "sendmail.log"})
    if (sameNameFolded(file.name.c_str(), capture)) return OwnFile::CaptureFile;
  size_t len = file.name.size();
  bool roomFile = len >= 8 && len <= 13 && sameNameFolded(file.name.substr(0, 4).c_str(), "room") &&
                  endsWithFolded(file.name, ".log");
  if (roomFile) return OwnFile::RoomFile;
  return OwnFile::None;
}

const char* ownFileWords(OwnFile kind) {
  switch (kind) {
    case OwnFile::None: return "a log";
    case OwnFile::CaptureFile: return "a capture file";
    case OwnFile::RoomFile: return "a room file";
    case OwnFile::Archive: return "an archive";
    case OwnFile::FormatFile: return "the format file";
  }
  return "";
}
