// The format file: the board headers to keep, one a line, read whole
// before the first log so that a list read only in part never skips a
// board the user listed.
#include "run/board_list.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "platform/screen.h"
#include "store/store.h"
#include "store/text_files.h"
#include "text/utf8_log.h"

namespace {
// Converts the entries of a format file saved in UTF-8, in order, so that a
// character split between two entries of a long line converts whole. An
// entry keeps at most 127 bytes of what comes out: only a line too long for
// a header could have more.
bool convertEntries(BoardSelectionList& list) {
  Utf8ToShiftJis conv;
  if (!openUtf8ToShiftJis(conv)) return false;
  for (int i = 0; i < list.count; ++i) {
    char* entry = list.entries[i];
    size_t len = std::strlen(entry);
    bool lineEnds = len > 0 && entry[len - 1] == '\n';
    char out[shiftJisRoom(sizeof list.entries[0])];
    size_t n = utf8ToShiftJis(conv, entry, len, out, lineEnds || i + 1 == list.count);
    if (n >= sizeof list.entries[0]) n = sizeof list.entries[0] - 1;
    std::memcpy(entry, out, n);
    entry[n] = '\0';
  }
  closeUtf8ToShiftJis(conv);
  return true;
}
}  // namespace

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
  boardList.formatFileName = name;
  Utf8Look utf8;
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
    lookUtf8(utf8, reinterpret_cast<const unsigned char*>(entry), size_t(n));
    lastWhole = lineStart;
    lastLen = n;
    lineStart = entry[n - 1] == '\n';
  }
  // The file as its bytes are; CRs and NULs, dropped, are ASCII anyway.
  bool isUtf8 = !utf8.broken && utf8.need == 0 && utf8.wide > 0;
  if (isUtf8 && !convertEntries(boardList))
    errorLine("%s is UTF-8, but this system cannot convert UTF-8; its entries are used as they stand", name.c_str());
  boardList.formatFileUtf8 = isUtf8;
  if (isUtf8 && boardList.count > 0) lastLen = int(std::strlen(boardList.entries[boardList.count - 1]));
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

void reportNoBoardKept(const BoardSelectionList& list, const BoardsMet& met) {
  std::string named;
  for (int i = 0; i < met.named; ++i) named += (i > 0 ? ", " : "") + std::string(met.first[i]);
  errorLine("%s kept none of the boards met (%s%s): no board was cut; an entry keeps a board when it equals its "
            "header line, as the screen shows it",
            list.formatFileName.c_str(), named.c_str(), met.more ? ", ..." : "");
}
