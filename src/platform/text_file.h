// DOS text-mode files. Reading drops every CR byte and ends the data at a
// Ctrl-Z; writing turns every "\n" into CR LF. Files are only ever read or
// appended to, never truncated.
//
// Every open TextFile is known to one owner list, so that closeAllFiles can
// flush and close them from anywhere (the end of a log, the end of the run).
#pragma once
#include <cstddef>
#include <string>

struct TextFile {
  int fd = -1;
  bool writing = false;
  bool atEnd = false;      ///< no more data: Ctrl-Z met, end of file or error
  bool failed = false;     ///< a read, write or close went wrong
  int error = 0;           ///< errno of the first failure
  int failureCode = 2;     ///< the exit code its owner ends the run with when it fails
  std::string key;         ///< appending: the name as asked for, joined to the directory
  std::string path;        ///< as resolved, for messages
  size_t start = 0;        ///< reading: first unread byte of buffer
  size_t fill = 0;         ///< bytes held in buffer
  char buffer[64 * 1024];
};

/// Opens `path` (names resolved without case) for reading. False when it
/// cannot be opened or is a directory.
bool openForRead(TextFile& file, const char* path);

/// Opens `path` for appending, creating it when missing.
bool openForAppend(TextFile& file, const char* path);

bool isOpen(const TextFile& file);

/// Reads like fgets with a buffer of `size` bytes: at most size-1 bytes, up
/// to and including the next "\n", then a NUL. Returns the number of bytes
/// stored (NUL bytes of the data count), 0 when there is no more data.
int readLine(TextFile& file, char* line, int size);

/// Appends `len` bytes in text mode. False once the file has failed.
bool writeText(TextFile& file, const char* text, size_t len);
bool writeText(TextFile& file, const char* text);

/// Flushes and closes. False when anything written to it was lost. A file
/// written to stays open behind the scenes until closeAllFiles or
/// releaseParkedFiles, so that appending to it again is cheap.
bool closeFile(TextFile& file);

/// Really closes the files closeFile left open. Needed before a file is
/// removed or renamed; a failure is reported by the next closeAllFiles.
void releaseParkedFiles();

/// Closes every open file. False when any of them lost data; `lost` then
/// names the first such file.
bool closeAllFiles(TextFile** lost = nullptr);
