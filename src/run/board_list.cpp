#include "run/board_list.h"

#include <cstring>
#include <string>

#include "platform/screen.h"
#include "platform/text_file.h"
#include "run/quit.h"

BoardSelectionList boardList;

namespace {
TextFile formatFile;
}

void loadBoardList(const char* firstArgument) {
  const char* dot = std::strchr(firstArgument, '.');
  std::string name(firstArgument, dot ? size_t(dot - firstArgument) : std::strlen(firstArgument));
  name += ".fmt";
  if (!openForRead(formatFile, name.c_str())) {
    quit(kExitFormatFileError);
  }
  boardList.formatFileRead = true;
  boardList.formatFile = {uint64_t(formatFile.device), uint64_t(formatFile.inode)};
  char entry[128];
  while (readLine(formatFile, entry, sizeof entry) > 0) {
    // Skipping the rest would leave listed boards uncut, and with -d their
    // logs gone.
    if (boardList.count == BoardSelectionList::kCapacity) {
      errorLine("%s holds more than %d board entries; lines longer than 127 bytes count more than once",
                name.c_str(), BoardSelectionList::kCapacity);
      quit(kExitFormatFileError);
    }
    std::memcpy(boardList.entries[boardList.count++], entry, sizeof entry);
  }
  // A list read only in part would skip boards the user listed.
  if (formatFile.failed) {
    errorLine("cannot read %s: %s", name.c_str(), std::strerror(formatFile.error));
    quit(kExitFormatFileError);
  }
  closeFile(formatFile);
}

bool isListedBoard(const char* header) {
  for (int i = 0; i < boardList.count; ++i)
    if (std::strcmp(header, boardList.entries[i]) == 0) return true;
  return false;
}
