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
// Held bytes go to the disk when the log ends (Store::closeAll), before the
// file is read, removed or renamed, and before another program runs. A
// failure found then is kept and reported by Store::closeAll.
#pragma once
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/faults.h"
#include "store/name_hash.h"

struct AppendFile;
struct Journal;
struct NameIndex;

/// Most files kept open: every note file of a reader of many boards.
constexpr size_t kMaxKept = 8192;
constexpr size_t kBlock = 64 * 1024;
constexpr size_t kHeldBudget = 512 * 1024;
constexpr size_t kFewKept = 1024;
constexpr size_t kHeldBudgetFew = 1024 * 1024;
/// Files that lost data named in a message besides the first; the rest
/// are counted.
constexpr size_t kNamedLosses = 9;

/// The identity of the file just opened on `fd` (and its size and
/// modification time, when asked); false, with `fd` closed and errno set
/// (EISDIR for a directory), when it is no file to read or append.
bool identifyOpened(int fd, dev_t& device, ino_t& inode, uint64_t* size = nullptr,
                    struct timespec* modified = nullptr, faults::Call as = faults::Stat);

/// Writes all of `data`; false, with errno set, when the system took less.
bool writeAll(int fd, const char* data, size_t len);

struct KeptFiles {
  struct Kept {
    int fd = -1;
    int users = 0;  ///< open AppendFiles and readers that use it
    int failureCode = 2;
    dev_t device = 0;
    ino_t inode = 0;
    std::string key;     ///< the resolved path, relative to the start directory below it
    bool readable = false;  ///< opened for reading too, so that its head can be read through it
    std::string held;    ///< written, not yet on the disk
    /// Two lists, newest first: every entry by last use, and the entries
    /// that hold bytes by when bytes were last added.
    int older = -1, newer = -1;
    int dirtyOlder = -1, dirtyNewer = -1;
    bool dirty = false;
    bool roomy = false;   ///< keeps a block's room for held bytes between flushes
    uint64_t serial = 0;  ///< which file the entry holds, one number per newEntry
    uint64_t journaledIn = 0;  ///< the log (Journal::logSerial) whose journal holds its size before
    /// Its entry is among the journal's held ones when Journal::writes is
    /// this less one (0: it is not): only then must they go out before its bytes.
    uint64_t entryHeldAt = 0;
    int64_t sizeOpened = -1;   ///< kept from a read: the size it was opened at, -1 when unknown
    /// The piece index: its calls count apart (fault name "index"), and it
    /// is never opened through a symbolic link.
    bool book = false;
    /// The file's size on the disk as this process wrote it, so that where
    /// a piece begins costs no system call; -1 when not known.
    int64_t diskSize = -1;
  };
  /// Entries by number, in blocks that never move, so that growing copies
  /// nothing and a reference stays good; a power of two to a block, so that
  /// finding one is a shift and a mask.
  class Entries {
   public:
    Kept& operator[](size_t i) { return blocks[i >> kShift][i & (kPerBlock - 1)]; }
    size_t size() const { return count; }
    void emplace_back() {
      if ((count >> kShift) == blocks.size()) blocks.push_back(std::make_unique<Kept[]>(kPerBlock));
      ++count;
    }

   private:
    static constexpr size_t kShift = 6, kPerBlock = size_t(1) << kShift;
    std::vector<std::unique_ptr<Kept[]>> blocks;
    size_t count = 0;
  };
  struct FileIdHash {
    size_t operator()(const std::pair<dev_t, ino_t>& id) const { return std::hash<ino_t>()(id.second) ^ id.first; }
  };
  /// A plain name asked for (telegram.log, chat.log, a room file), so that
  /// the next piece for the same file costs one lookup, without resolving
  /// the name again. Valid while no name was removed since.
  struct Asked {
    int slot;
    uint64_t serial;  ///< the entry's, to tell that the slot still holds that file
  };

  Entries entries;
  /// The store's: its held entries are written before any byte goes to a
  /// file (nullptr: none).
  Journal* journal = nullptr;
  uint64_t serials = 0;
  std::vector<int> freeEntries;
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> byKey;
  /// Looked up by the name as asked, without making a string of it.
  std::unordered_map<std::string, Asked, NameHash, std::equal_to<>> byAsked;
  uint64_t askedSince = 0;  ///< NameIndex::removals when byAsked was last true
  std::unordered_map<std::pair<dev_t, ino_t>, int, FileIdHash> byFile;
  int newest = -1, oldest = -1;
  int dirtyNewest = -1, dirtyOldest = -1;
  size_t heldTotal = 0;
  /// The busiest files (the captures of a log of few boards fill a block
  /// again and again) keep the room their held bytes grow in: giving it
  /// back at every flush made them allocate and copy each block's bytes
  /// anew as it grew. Only a few, and only while few files are kept, so
  /// that the memory stays that of the bytes held.
  int roomyCount = 0;
  /// The first kept file whose data was lost since it was last reported.
  bool lost = false;
  int lossError = 0;      ///< its errno
  int lossCode = 2;       ///< its owner's failure code
  std::string lossKey;    ///< its key
  /// The keys of the next few that lost data, and how many more did: a full
  /// disk fails every file still holding bytes.
  std::vector<std::string> lossOthers;
  size_t lossUnnamed = 0;
  void forgetLosses();

  /// The kept file that the plain name `asked` was last opened as, opened
  /// for appending as openKept would; false when there is none to trust.
  /// rememberAsked records one after openKept.
  bool openKeptAsked(AppendFile& file, const char* asked, uint64_t removals, const Journal& journal);
  void rememberAsked(const AppendFile& file, const char* asked);

  /// Opens `resolved` (which `existed` says was there) for appending: the
  /// kept descriptor when there is one. Sets the file's descriptor, identity
  /// and slot. The first time in a log, the journal records the file's size
  /// or that it is new, before the file is touched. False, with errno set,
  /// when it cannot be opened or is a directory, or the journal cannot be
  /// written.
  bool openKept(NameIndex& names, Journal& journal, AppendFile& file, const std::string& resolved, bool existed,
                bool book = false);

  /// For reading the file at `key` (NameIndex::startRelative) through the
  /// descriptor kept for it, when one is kept that can be read: that
  /// descriptor, in use until returnKept(slot), and the file's identity; -1
  /// otherwise. What is held of the file is the caller's to write first.
  int borrowKept(std::string_view key, dev_t& device, ino_t& inode, int& slot);
  void returnKept(int slot);
  /// Copies up to `n` bytes of what is held of the entry `slot`, from
  /// `from` on, to `out`; returns how many.
  size_t copyKeptHeld(int slot, size_t from, char* out, size_t n);

  /// Takes `fd`, open for reading and appending on the file at `key`, as a
  /// kept file that no one has open; closes it when one is kept for that
  /// file. `size`: what the file held when it was opened, -1 when unknown.
  void keepOpened(int fd, std::string key, dev_t device, ino_t inode, int64_t size);

  /// Writes what is held of the open `file`, then its buffer (its first
  /// `upTo` bytes, the rest moved to its front), as one block. False once
  /// the file has failed.
  bool writeKept(AppendFile& file, size_t upTo = SIZE_MAX);

  /// Closes the open `file`: the kept entry takes over its descriptor and
  /// buffered bytes. False when something written to it is known to be
  /// lost.
  bool closeKept(AppendFile& file);

  /// Writes what is held of the file `device`/`inode`.
  void flushKeptFile(dev_t device, ino_t inode);
  /// Writes what is held of the file and closes it, unless someone has it
  /// open.
  void releaseKeptFile(dev_t device, ino_t inode);
  void flushKeptFiles();
  /// Writes and closes every kept file that no one has open.
  void releaseKeptFiles();

  /// Kept descriptors give way when the process may open no more: an open
  /// that fails so is tried again once after the idle ones were closed. An
  /// open for writing follows a symbolic link only when mayFollowLink
  /// allows it (platform/links.h), and never for the piece index (`as`
  /// "index"); else it fails with ELOOP.
  int openFile(const char* path, int flags, faults::Call as = faults::Open);

 private:
  bool mayKeepRoom() const { return byKey.size() <= kFewKept; }
  void giveBackRoom(Kept& e);
  void unlinkUse(int i);
  void touch(int i);
  void unlinkDirty(int i);
  void touchDirty(int i);
  void lose(const Kept& e);
  bool announce(const Kept& e);
  bool writeHeldAnd(Kept& e, const char* more, size_t len);
  void dropHeld(int i);
  void flushEntry(int i);
  bool forget(int i);
  void closeEntry(int i);
  void evictIdle(size_t count);
  void keepWithinBudget();
  int openAppendable(const char* path, bool& readable, bool create, faults::Call as, int exclusive = 0);
  int newEntry(int fd, std::string key, bool readable, dev_t device, ino_t inode, int users);
};
