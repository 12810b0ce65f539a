// The format file: the board headers to keep, one a line, read whole
// before the first log so that a list read only in part never skips a
// board the user listed.
#include "run/board_list.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "store/store.h"
#include "store/text_files.h"

std::string formatFileName(const char* firstArgument) {
  // A "." of a directory (./sel, conf.d/sel) is no extension.
  const char* slash = std::strrchr(firstArgument, '/');
  const char* last = slash ? slash + 1 : firstArgument;
  const char* dot = std::strchr(last, '.');
  std::string name(firstArgument, dot ? size_t(dot - firstArgument) : std::strlen(firstArgument));
  return name + ".fmt";
}

Failure loadBoardList(Store& store, BoardSelectionList& boardList, const char* firstArgument) {
  std::string name = formatFileName(firstArgument);
  auto file = std::make_unique<TextReader>();
  TextReader& formatFile = *file;
  if (!openForRead(store, formatFile, name.c_str())) {
    Failure failure = failureOf(kExitFormatFileError, "cannot open %s: %s", name.c_str(), std::strerror(errno));
    // Mostly a log pattern that the shell expanded into two names.
    if (store.fileExists(firstArgument))
      failure.error += failureOf(kExitFormatFileError,
                                 "\n%s is not a format file but a log; quote the log pattern, as in snipwell '*.LOG'",
                                 firstArgument)
                           .error;
    return failure;
  }
  boardList.formatFileRead = true;
  boardList.formatFile = {uint64_t(formatFile.device), uint64_t(formatFile.inode)};
  char entry[128];
  bool lineStart = true;   // the next read begins a line of the file
  bool lastWhole = false;  // the last entry began a line
  int lastLen = 0;
  for (int n; (n = readLine(formatFile, entry, sizeof entry)) > 0;) {
    // Skipping the rest would leave listed boards uncut, and with -d their
    // logs gone.
    if (boardList.count == BoardSelectionList::kCapacity) {
      closeFile(formatFile);
      return failureOf(kExitFormatFileError,
                       "%s holds more than %d board entries; lines longer than 127 bytes count more than once",
                       name.c_str(), BoardSelectionList::kCapacity);
    }
    std::memcpy(boardList.entries[boardList.count++], entry, sizeof entry);
    lastWhole = lineStart;
    lastLen = n;
    lineStart = entry[n - 1] == '\n';
  }
  // A last line without its line end could never equal a header, which has
  // one. The tail of a line split for its length gets none: no header.
  if (lastWhole && !lineStart && lastLen < int(sizeof entry) - 1)
    std::memcpy(boardList.entries[boardList.count - 1] + lastLen, "\n", 2);
  // A list read only in part would skip boards the user listed.
  bool readFailed = formatFile.failed;
  int error = formatFile.error;
  closeFile(formatFile);
  if (readFailed) return failureOf(kExitFormatFileError, "cannot read %s: %s", name.c_str(), std::strerror(error));
  return Failure{};
}
