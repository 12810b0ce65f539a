// DOS text-mode files. Reading drops every CR byte, and every NUL byte
// (terminals padded with them), and ends the data at a Ctrl-Z; writing
// turns every "\n" into CR LF. Files are only ever read or appended to,
// never truncated.
//
// Every open TextFile is known to one owner list, so that closeAllFiles can
// flush and close them from anywhere (the end of a log, the end of the run).
// Nothing written is on the disk for certain before closeAllFiles returns.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "text/line_starts.h"

struct LogFilter;
constexpr size_t kTextBuffer = 64 * 1024;

struct TextFile {
  int fd = -1;
  bool writing = false;
  bool atEnd = false;      ///< no more data: Ctrl-Z met, end of file or error
  bool endMark = false;    ///< reading: the data ended at a Ctrl-Z
  bool textAfterMark = false;  ///< reading: more than padding was read after it
  bool failed = false;     ///< a read, write or close went wrong
  int error = 0;           ///< errno of the first failure
  int failureCode = 2;     ///< the exit code its owner ends the run with when it fails
  dev_t device = 0;        ///< which file it is, to match names that differ in case
  ino_t inode = 0;
  std::string path;        ///< as resolved, for messages
  size_t start = 0;        ///< reading: first unread byte of buffer
  size_t fill = 0;         ///< bytes held in buffer
  size_t readSize = 0;     ///< reading: bytes asked for at a time
  LogFilter* filter = nullptr;  ///< reading: the bytes come through it (log_filter.h); kept across opens
  int slot = -1;           ///< writing: its entry in the cache of kept files
  int borrowed = -1;       ///< reading through a kept file's descriptor: its entry
  bool keepAfter = false;  ///< reading: the descriptor goes to the kept files at close
  off_t readAt = -1;       ///< reading at this offset (pread), when not -1
  ssize_t heldRead = -1;   ///< borrowed: bytes read of what the cache holds, -1 when it was written
  // Two bytes over, so that a line end expands in place and a full buffer
  // is a whole block.
  char buffer[kTextBuffer + 2];
};

/// Opens `path` (names resolved without case) for reading. False when it
/// cannot be opened or is a directory. `readSize` bounds each read, for a
/// caller that wants only the first lines of a file that may be large.
bool openForRead(TextFile& file, const char* path, size_t readSize = kTextBuffer);

/// As openForRead, for a file that is likely to be appended to next (a
/// note file read before it is added to): one descriptor serves both, kept
/// with the written files, so that the file is opened once per run.
bool openForReadThenAppend(TextFile& file, const char* path, size_t readSize);

/// Opens `path` for appending, creating it when missing.
bool openForAppend(TextFile& file, const char* path);

bool isOpen(const TextFile& file);

/// Marks `file` failed, keeping errno of its first failure.
void markFailed(TextFile& file);

/// Reads like fgets with a buffer of `size` bytes: at most size-1 bytes, up
/// to and including the next "\n", then a NUL; CR and NUL bytes of the data
/// are dropped first. Returns the number of bytes stored, 0 when there is no
/// more data.
int readLine(TextFile& file, char* line, int size);

/// As readLine, but passes over every line that does not begin as one of
/// `wanted` (line_starts.h): returns the next line that does, 0 when there
/// is none. The lines passed over are consumed exactly as readLine would
/// have read them.
int readLineBeginningWith(TextFile& file, char* line, int size, const LineBeginnings& wanted);

/// True when the data ended at a Ctrl-Z and the file holds more after it
/// than padding (Ctrl-Z, CR, LF and NUL bytes): text that reading never
/// saw. Reads on to the end of the file to tell; a read that fails counts
/// as more.
bool hasTextAfterEndMark(TextFile& file);

/// Appends `len` bytes in text mode. False once the file has failed.
bool writeText(TextFile& file, const char* text, size_t len);

/// As writeText(file, text, strlen(text)). Inline for what nearly every
/// text is, one line that fits in the buffer, which it places as the loop
/// would: a line end expanded, the two bytes kept free for one left.
inline bool writeText(TextFile& file, const char* text) {
  const char* end = strchrnul(text, '\n');
  size_t chunk = size_t(end - text);
  if (*end == '\n' && end[1] == '\0' && file.fd >= 0 && !file.failed && file.fill + 3 <= sizeof file.buffer &&
      file.fill + chunk + 2 <= sizeof file.buffer) {
    char* to = file.buffer + file.fill;
    std::memcpy(to, text, chunk);
    to[chunk] = '\r';
    to[chunk + 1] = '\n';
    file.fill += chunk + 2;
    return true;
  }
  return writeText(file, text, chunk + std::strlen(end));
}

/// As writeText, for `len` bytes of a line as readLine reads them (or a
/// part of one): no "\n" but perhaps as the last byte, so nothing needs
/// looking for. Inline: the line fits in the buffer nearly always.
inline bool writeLine(TextFile& file, const char* line, size_t len) {
  if (len > 0 && file.fd >= 0 && !file.failed && file.fill + len + 2 <= sizeof file.buffer) {
    char* to = file.buffer + file.fill;
    std::memcpy(to, line, len);
    if (line[len - 1] == '\n') {
      to[len - 1] = '\r';
      to[len] = '\n';
      ++len;
    }
    file.fill += len;
    return true;
  }
  return writeText(file, line, len);
}

/// Closes. False when something written to it is known to be lost. A file
/// written to stays open behind the scenes, with what was written to it
/// held back (see write_cache.h), until it is read, removed or renamed,
/// another program runs, or closeAllFiles: appending to it again then costs
/// no system call. A failure found later is reported by closeAllFiles.
bool closeFile(TextFile& file);

/// Puts everything written so far on the disk, for another program to read.
void flushAllFiles();

/// Closes every open file. False when any of them lost data; `lost` then
/// names the first such file.
bool closeAllFiles(TextFile** lost = nullptr);
