// Descriptors of files written before, kept open after closeFile with what
// is still to be written of them, so that the next piece for the same file
// costs neither an open nor a write: a log of thousands of pieces would
// otherwise open, write and close its capture and note files thousands of
// times. At most kMaxKept files are kept, the least recently used giving
// way; a file is written in blocks of at least kBlock bytes once it has
// that much, and the bytes held of all files together stay within a
// budget, the file added to longest ago being written first. The budget is
// larger while few files are kept: thousands of kept files (the notes of a
// reader of many boards) take for their names and entries the memory that
// the larger budget would hold.
//
// Held bytes go to the disk when the log ends (closeAllFiles), before the
// file is read, removed or renamed, and before another program runs. A
// failure found then is kept and reported by closeAllFiles.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

struct TextFile;

/// Most files kept open: every note file of a reader of many boards.
constexpr size_t kMaxKept = 8192;
constexpr size_t kBlock = 64 * 1024;
constexpr size_t kHeldBudget = 512 * 1024;
constexpr size_t kFewKept = 1024;
constexpr size_t kHeldBudgetFew = 1024 * 1024;

/// The identity of the file just opened on `fd`; false, with `fd` closed and
/// errno set (EISDIR for a directory), when it is no file to read or append.
bool identifyOpened(int fd, dev_t& device, ino_t& inode);

/// Writes all of `data`; false, with errno set, when the system took less.
bool writeAll(int fd, const char* data, size_t len);

/// With the start directory current, the kept file that the plain name
/// `asked` was last opened as, opened for appending as openKept would;
/// false when there is none to trust. rememberAsked records one after
/// openKept.
bool openKeptAsked(TextFile& file, const char* asked);
void rememberAsked(const TextFile& file, const char* asked);

/// Opens `resolved` (which `existed` says was there) for appending: the
/// kept descriptor when there is one. Sets the file's descriptor, identity
/// and path. False, with errno set, when it cannot be opened or is a
/// directory.
bool openKept(TextFile& file, const std::string& resolved, bool existed);

/// For reading the file at `resolved` through the descriptor kept for it,
/// when one is kept that can be read: that descriptor, in use until
/// returnKept(slot), and the file's identity; -1 otherwise. What is held of
/// the file is the caller's to write first.
int borrowKept(const std::string& resolved, dev_t& device, ino_t& inode, int& slot);
void returnKept(int slot);
/// Copies up to `n` bytes of what the cache holds of the entry `slot`, from
/// `from` on, to `out`; returns how many.
size_t copyKeptHeld(int slot, size_t from, char* out, size_t n);

/// Takes `fd`, open for reading and appending on `resolved`, as a kept file
/// that no TextFile has open; closes it when one is kept for that file.
void keepOpened(int fd, const std::string& resolved, dev_t device, ino_t inode);

/// Writes what the cache holds of the open `file`, then its buffer, as one
/// block. False once the file has failed.
bool writeKept(TextFile& file);

/// Closes the open `file`: the cache takes over its descriptor and buffered
/// bytes. False when something written to it is known to be lost.
bool closeKept(TextFile& file);

/// Writes what is held of the file `device`/`inode`.
void flushKeptFile(dev_t device, ino_t inode);
/// Writes what is held of the file and closes it, unless a TextFile has it
/// open.
void releaseKeptFile(dev_t device, ino_t inode);
void flushKeptFiles();
/// Writes and closes every kept file that no TextFile has open.
void releaseKeptFiles();

/// The first kept file whose data was lost since the last clearKeptLoss,
/// or nullptr.
TextFile* keptLoss();
void clearKeptLoss();
