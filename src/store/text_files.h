// DOS text-mode files, read and appended to through the store. Reading drops
// every CR byte, and every NUL byte (terminals padded with them), and ends
// the data at a Ctrl-Z; writing turns every "\n" into CR LF. Files are only
// ever read or appended to, never truncated.
//
// Three kinds, each with its own fields: the log reader (its bytes through
// the log's filter, the pass-over of host text, what follows a Ctrl-Z), the
// text reader (any other file; a note file read and then appended to
// shares one descriptor with its writer), and the appending file. Each open
// one is on the store's list, so that Store::closeAll can flush and close
// them; nothing written is on the disk for certain before it returns.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "text/line_starts.h"

struct LogFilter;
struct Store;
constexpr size_t kTextBuffer = 64 * 1024;
/// How much of a log before its buffer its reader keeps (logBytesBefore).
constexpr size_t kLogBehind = 2048;

/// What each reader keeps of its file besides its bytes.
struct ReadState {
  Store* store = nullptr;  ///< what opened it; nullptr while closed
  int fd = -1;
  bool atEnd = false;      ///< no more data: Ctrl-Z met, end of file or error
  bool failed = false;     ///< a read went wrong
  int error = 0;           ///< errno of the first failure
  dev_t device = 0;        ///< which file it is
  ino_t inode = 0;
  size_t start = 0;        ///< first unread byte of buffer
  size_t fill = 0;         ///< bytes held in buffer
};

struct LogState : ReadState {
  LogFilter* filter = nullptr;  ///< the bytes come through it (log_filter.h), when set
  bool endMark = false;         ///< the data ended at a Ctrl-Z
  bool textAfterMark = false;   ///< more than padding was read after it
  /// The log as it was opened: -d removes it only when it is still so.
  uint64_t openedSize = 0;
  struct timespec openedModified {};
  size_t behindFill = 0;  ///< bytes of LogReader::behind that hold data
};

/// A log, read through its filter.
struct LogReader : LogState {
  // Two bytes over, as every reader's buffer: a full buffer is a whole block.
  char buffer[kTextBuffer + 2];
  /// The data just before buffer's first byte, its last behindFill bytes
  /// kept at each refill, so that what came before a line can be looked
  /// at wherever the buffer's blocks begin.
  char behind[kLogBehind];
};

struct TextReadState : ReadState {
  size_t readSize = 0;     ///< bytes asked for at a time
  int borrowed = -1;       ///< reading through a kept file's descriptor: its entry
  bool keepAfter = false;  ///< the descriptor goes to the kept files at close
  off_t readAt = -1;       ///< reading at this offset (pread), when not -1
  ssize_t heldRead = -1;   ///< borrowed: bytes read of what the store holds, -1 when it was written
  int64_t openedSize = -1; ///< keepAfter: the file's size when it was opened, for the journal
  uint64_t taken = 0;      ///< bytes of the file taken into the buffer so far (up to a Ctrl-Z)
};

/// Any other text file: a note file, a format file, a capture file read
/// for export.
struct TextReader : TextReadState {
  std::string path;  ///< as resolved; kept apart from the state, so that its room is reused
  char buffer[kTextBuffer + 2];
};

struct AppendState {
  Store* store = nullptr;  ///< what opened it last
  int fd = -1;
  bool failed = false;     ///< a write or close went wrong
  int error = 0;           ///< errno of the first failure
  int failureCode = 2;     ///< the exit code its owner ends the run with when it fails
  dev_t device = 0;        ///< which file it is, to match names that differ in case
  ino_t inode = 0;
  int slot = -1;           ///< its entry in the store's kept files
  size_t fill = 0;         ///< bytes held in buffer
  bool discard = false;    ///< not opened: what is written goes nowhere, as for a kind not cut
};

/// A file appended to, created when missing.
struct AppendFile : AppendState {
  /// As resolved (messages name it by shownPath); kept apart from the
  /// state, so that its room is reused.
  std::string path;
  // Two bytes over, so that a line end expands in place.
  char buffer[kTextBuffer + 2];
};

/// Opens the log at `path` (names resolved without case) for reading
/// through `filter` (none when nullptr), from the first line that begins at
/// or after byte `from`: the rest of a line that began before it is passed
/// over (through the filter). False when it cannot be opened or is a
/// directory, or cannot be read from there.
bool openLog(Store& store, LogReader& file, const char* path, LogFilter* filter, uint64_t from = 0);

/// Opens `path` for reading. `readSize` bounds each read, for a caller that
/// wants only the first lines of a file that may be large.
bool openForRead(Store& store, TextReader& file, const char* path, size_t readSize = kTextBuffer);

/// As openForRead, for a file that is likely to be appended to next (a
/// note file read before it is added to): one descriptor serves both, kept
/// with the written files, so that the file is opened once per run.
bool openForReadThenAppend(Store& store, TextReader& file, const char* path, size_t readSize);

/// Opens `path` for appending, creating it when missing. `book`: the piece
/// index, whose calls count apart for fault injection ("index") and which
/// is never opened through a symbolic link (ELOOP).
bool openForAppend(Store& store, AppendFile& file, const char* path, bool book = false);

/// The file as messages name it (Store::shownPath).
std::string shownPath(const AppendFile& file);

inline bool isOpen(const ReadState& file) { return file.fd >= 0; }
inline bool isOpen(const AppendState& file) { return file.fd >= 0; }

/// Marks `file` failed, keeping errno of its first failure.
void markFailed(ReadState& file);
void markFailed(AppendState& file);

/// Reads like fgets with a buffer of `size` bytes: at most size-1 bytes, up
/// to and including the next "\n", then a NUL; CR and NUL bytes of the data
/// are dropped first. Returns the number of bytes stored, 0 when there is no
/// more data.
int readLine(LogReader& file, char* line, int size);
int readLine(TextReader& file, char* line, int size);

/// Where in the file, in bytes on the disk, the next readLine begins: the
/// CR and NUL bytes it drops are counted.
inline uint64_t readOffset(const TextReader& file) { return file.taken - (file.fill - file.start); }

/// As readLine, but passes over every line that does not begin as one of
/// `wanted` (line_starts.h): returns the next line that does, 0 when there
/// is none. The lines passed over are consumed exactly as readLine would
/// have read them.
int readLineBeginningWith(LogReader& file, char* line, int size, const LineBeginnings& wanted);

/// Copies to `out` up to `n` bytes (at most kLogBehind / 2) of the log's
/// data that come before the line just read, which ended at a "\n": as the
/// filter gave them, CRs and NULs still in them. Returns how many: fewer
/// only where the data began (or the reader's start, for a grown log).
size_t logBytesBefore(const LogReader& file, char* out, size_t n);

/// True when the data ended at a Ctrl-Z and the file holds more after it
/// than padding (Ctrl-Z, CR, LF and NUL bytes): text that reading never
/// saw. Reads on to the end of the file to tell; a read that fails counts
/// as more.
bool hasTextAfterEndMark(LogReader& file);

/// Appends `len` bytes in text mode. False once the file has failed.
bool writeText(AppendFile& file, const char* text, size_t len);

/// As writeText(file, text, strlen(text)). Inline for what nearly every
/// text is, one line that fits in the buffer, which it places as the loop
/// would: a line end expanded, the two bytes kept free for one left.
inline bool writeText(AppendFile& file, const char* text) {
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
inline bool writeLine(AppendFile& file, const char* line, size_t len) {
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

/// Appends `len` bytes as they stand: no line end is turned into CR LF.
/// False once the file has failed.
bool writeBytes(AppendFile& file, const char* bytes, size_t len);

/// Where the next byte written to the open `file` lands in it, in bytes on
/// the disk: its size there, plus what the store still holds of it (its
/// kept bytes, and what every open AppendFile on it buffers). False, with
/// errno set, when the size cannot be told. Its call counts as the
/// index's ("index"), for which alone it is asked.
bool appendOffset(const AppendFile& file, uint64_t& offset);

/// Closes. For an appending file, false when something written to it is
/// known to be lost. A file written to stays open behind the scenes, with
/// what was written to it held back (see kept_files.h), until it is read,
/// removed or renamed, another program runs, or Store::closeAll: appending
/// to it again then costs no system call. A failure found later is
/// reported by Store::closeAll.
bool closeFile(AppendFile& file);
void closeFile(LogReader& file);
void closeFile(TextReader& file);
