// Descriptors of files written before, kept open after closeFile with what
// is still to be written of them, so that the next piece for the same file
// costs neither an open nor a write: a log of thousands of pieces would
// otherwise open, write and close its capture files thousands of times.
//
// A kept file's data goes to the disk when the log ends (closeAllFiles),
// before the file is read, removed or renamed, and before another program
// runs. A failure then is kept and reported by closeAllFiles.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

struct TextFile;

/// Writes all of `data`; false, with errno set, when the system took less.
bool writeAll(int fd, const char* data, size_t len);

/// Takes over the descriptor of `file`, just closed after writing, with its
/// unwritten bytes. At most one entry a file, so that its data cannot come
/// out of order.
void park(TextFile& file);

/// The descriptor kept for `key` (the name as asked for, joined to the
/// directory), its unwritten bytes, path and identity moved into `file`;
/// -1 when none is kept.
int unpark(const std::string& key, TextFile& file);

/// Bytes a closed file may hold back; a larger rest is written at once.
constexpr size_t kParkedBytes = 1024;

/// Writes what is held of the file `device`/`inode`, if it is kept.
void flushParkedFile(dev_t device, ino_t inode);
/// Writes what is held of the file and closes it, if it is kept.
void releaseParkedFile(dev_t device, ino_t inode);
void flushParkedFiles();
void releaseParkedFiles();

/// The first kept file whose data was lost since the last clearParkedLoss,
/// or nullptr.
TextFile* parkedLoss();
void clearParkedLoss();
