#include "platform/write_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/directory.h"
#include "platform/name_hash.h"
#include "platform/names.h"
#include "platform/os_calls.h"
#include "platform/text_file.h"

namespace {
struct Kept {
  int fd = -1;
  int users = 0;  // TextFiles that have it open
  int failureCode = 2;
  dev_t device = 0;
  ino_t inode = 0;
  std::string key;  // the resolved path, relative to the start directory below it
  bool underStart = false;
  bool readable = false;  // opened for reading too, so that its head can be read through it
  std::string held;  // written, not yet on the disk
  // Two lists, newest first: every entry by last use, and the entries that
  // hold bytes by when bytes were last added.
  int older = -1, newer = -1;
  int dirtyOlder = -1, dirtyNewer = -1;
  bool dirty = false;
  bool roomy = false;  // keeps a block's room for held bytes between flushes
  uint64_t serial = 0;  // which file the entry holds, one number per newEntry
};

struct FileIdHash {
  size_t operator()(const std::pair<dev_t, ino_t>& id) const { return std::hash<ino_t>()(id.second) ^ id.first; }
};

// Entries by number, in blocks that never move, so that growing copies
// nothing and a reference stays good; a power of two to a block, so that
// finding one is a shift and a mask.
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
Entries entries;
uint64_t serials = 0;
std::vector<int> freeEntries;
std::unordered_map<std::string, int, NameHash, std::equal_to<>> byKey;
// Plain names asked for with the start directory current (telegram.log,
// chat.log, a room file), so that the next piece for the same file costs
// one lookup, without resolving the name again. Valid while no name was
// removed since (namesRemoved).
struct Asked {
  int slot;
  uint64_t serial;  // the entry's, to tell that the slot still holds that file
};
// Looked up by the name as asked, without making a string of it.
std::unordered_map<std::string, Asked, NameHash, std::equal_to<>> byAsked;
uint64_t askedSince = 0;
std::unordered_map<std::pair<dev_t, ino_t>, int, FileIdHash> byFile;
int newest = -1, oldest = -1;
int dirtyNewest = -1, dirtyOldest = -1;
size_t heldTotal = 0;
TextFile lossOfKept;
// The busiest files (the captures of a log of few boards fill a block again
// and again) keep the room their held bytes grow in: giving it back at every
// flush made them allocate and copy each block's bytes anew as it grew. Only
// a few, and only while few files are kept, so that the memory stays that
// of the bytes held.
constexpr int kRoomyMax = 8;
int roomyCount = 0;

bool mayKeepRoom() { return byKey.size() <= kFewKept; }

void giveBackRoom(Kept& e) {
  std::string().swap(e.held);
  if (e.roomy) --roomyCount;
  e.roomy = false;
}

void unlinkUse(int i) {
  Kept& e = entries[size_t(i)];
  (e.older >= 0 ? entries[size_t(e.older)].newer : oldest) = e.newer;
  (e.newer >= 0 ? entries[size_t(e.newer)].older : newest) = e.older;
  e.older = e.newer = -1;
}

void touch(int i) {
  Kept& e = entries[size_t(i)];
  if (newest == i) return;
  if (e.older >= 0 || e.newer >= 0 || oldest == i) unlinkUse(i);
  e.older = newest;
  if (newest >= 0) entries[size_t(newest)].newer = i;
  newest = i;
  if (oldest < 0) oldest = i;
}

void unlinkDirty(int i) {
  Kept& e = entries[size_t(i)];
  if (!e.dirty) return;
  (e.dirtyOlder >= 0 ? entries[size_t(e.dirtyOlder)].dirtyNewer : dirtyOldest) = e.dirtyNewer;
  (e.dirtyNewer >= 0 ? entries[size_t(e.dirtyNewer)].dirtyOlder : dirtyNewest) = e.dirtyOlder;
  e.dirtyOlder = e.dirtyNewer = -1;
  e.dirty = false;
}

void touchDirty(int i) {
  unlinkDirty(i);
  Kept& e = entries[size_t(i)];
  e.dirty = true;
  e.dirtyOlder = dirtyNewest;
  if (dirtyNewest >= 0) entries[size_t(dirtyNewest)].dirtyNewer = i;
  dirtyNewest = i;
  if (dirtyOldest < 0) dirtyOldest = i;
}

std::string pathOf(const Kept& e) {
  if (!e.underStart) return e.key;
  return startDirectory() + "/" + e.key;
}

void lose(const Kept& e) {
  if (lossOfKept.failed) return;
  lossOfKept.failed = true;
  lossOfKept.error = errno;
  lossOfKept.path = pathOf(e);
  lossOfKept.failureCode = e.failureCode;
}

// What is held, then `more`, in one write.
bool writeHeldAnd(Kept& e, const char* more, size_t len) {
  if (e.held.empty()) return writeAll(e.fd, more, len);
  if (len == 0) return writeAll(e.fd, e.held.data(), e.held.size());
  iovec parts[2] = {{e.held.data(), e.held.size()}, {const_cast<char*>(more), len}};
  ssize_t n = os::writev(e.fd, parts, 2);
  if (n < 0) return false;
  // The rest of a short write, as writeAll would.
  size_t done = size_t(n);
  if (done < e.held.size()) {
    if (!writeAll(e.fd, e.held.data() + done, e.held.size() - done)) return false;
    done = e.held.size();
  }
  return writeAll(e.fd, more + (done - e.held.size()), len - (done - e.held.size()));
}

void dropHeld(int i) {
  Kept& e = entries[size_t(i)];
  heldTotal -= e.held.size();
  // Memory held for a file no TextFile has open goes back at once, so that
  // thousands of kept files cost no more than the bytes they hold.
  if (e.roomy ? !mayKeepRoom() : e.users == 0 || e.held.capacity() > kBlock)
    giveBackRoom(e);
  else
    e.held.clear();
  unlinkDirty(i);
}

void flushEntry(int i) {
  Kept& e = entries[size_t(i)];
  if (e.held.empty()) return;
  if (!writeAll(e.fd, e.held.data(), e.held.size())) lose(e);
  dropHeld(i);
}

// Out of the lists and indexes; its descriptor is closed, and false
// returned when the close failed.
bool forget(int i) {
  Kept& e = entries[size_t(i)];
  bool closed = os::close(e.fd) == 0;
  byKey.erase(e.key);
  auto same = byFile.find({e.device, e.inode});
  if (same != byFile.end() && same->second == i) byFile.erase(same);
  unlinkUse(i);
  unlinkDirty(i);
  giveBackRoom(e);
  e = Kept{};
  freeEntries.push_back(i);
  return closed;
}

void closeEntry(int i) {
  flushEntry(i);
  Kept& e = entries[size_t(i)];
  Kept copy;
  copy.key = e.key;
  copy.underStart = e.underStart;
  copy.failureCode = e.failureCode;
  if (!forget(i)) lose(copy);
}

// The least recently used that no TextFile has open, `count` of them.
void evictIdle(size_t count) {
  for (int i = oldest; i >= 0 && count > 0;) {
    int next = entries[size_t(i)].newer;
    if (entries[size_t(i)].users == 0) {
      closeEntry(i);
      --count;
    }
    i = next;
  }
}

void keepWithinBudget() {
  size_t budget = byKey.size() <= kFewKept ? kHeldBudgetFew : kHeldBudget;
  while (heldTotal > budget && dirtyOldest >= 0) flushEntry(dirtyOldest);
}

// Kept descriptors give way when the process may open no more.
int openFile(const char* path, int flags) {
  int fd = os::open(path, flags, 0666);
  if (fd < 0 && errno == EMFILE) {
    evictIdle(byKey.size() / 4 + 1);
    fd = os::open(path, flags, 0666);
  }
  return fd;
}

// Read and append through one descriptor where the file allows both, so
// that a note file read and then appended to is opened once.
int openAppendable(const char* path, bool& readable) {
  int fd = openFile(path, O_RDWR | O_APPEND | O_CREAT);
  readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = openFile(path, O_WRONLY | O_APPEND | O_CREAT);
  return fd;
}

int newEntry(int fd, std::string key, bool underStart, bool readable, dev_t device, ino_t inode, int users) {
  if (byKey.size() >= kMaxKept) evictIdle(1);
  int i;
  if (!freeEntries.empty()) {
    i = freeEntries.back();
    freeEntries.pop_back();
  } else {
    i = int(entries.size());
    entries.emplace_back();
  }
  Kept& e = entries[size_t(i)];
  e.fd = fd;
  e.users = users;
  e.device = device;
  e.inode = inode;
  e.key = std::move(key);
  e.underStart = underStart;
  e.readable = readable;
  e.serial = ++serials;
  byKey[e.key] = i;
  byFile[{e.device, e.inode}] = i;
  touch(i);
  // Past the few files, the busy ones' spare room goes back too, once: what
  // they hold stays.
  if (roomyCount > 0 && !mayKeepRoom())
    for (size_t j = 0; j < entries.size(); ++j)
      if (Kept& r = entries[j]; r.roomy) {
        r.held.shrink_to_fit();
        r.roomy = false;
        --roomyCount;
      }
  return i;
}

}  // namespace

bool identifyOpened(int fd, dev_t& device, ino_t& inode) {
  struct stat st;
  bool told = os::fstat(fd, &st) == 0;
  if (!told || S_ISDIR(st.st_mode)) {
    int error = told ? EISDIR : errno;
    os::close(fd);
    errno = error;
    return false;
  }
  device = st.st_dev;
  inode = st.st_ino;
  return true;
}

bool writeAll(int fd, const char* data, size_t len) {
  while (len > 0) {
    ssize_t n = os::write(fd, data, len);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    len -= size_t(n);
  }
  return true;
}

bool openKeptAsked(TextFile& f, const char* asked) {
  if (askedSince != namesRemoved()) {
    byAsked.clear();
    askedSince = namesRemoved();
  }
  if (!atStartDirectory()) return false;
  auto known = byAsked.find(std::string_view(asked));
  if (known == byAsked.end()) return false;
  int i = known->second.slot;
  Kept& e = entries[size_t(i)];
  if (e.fd < 0 || e.serial != known->second.serial) {
    byAsked.erase(known);
    return false;
  }
  ++e.users;
  touch(i);
  f.fd = e.fd;
  f.device = e.device;
  f.inode = e.inode;
  f.slot = i;
  f.path = e.key;
  return true;
}

void rememberAsked(const TextFile& f, const char* asked) {
  if (!atStartDirectory() || std::strchr(asked, '/') || f.slot < 0) return;
  const Kept& e = entries[size_t(f.slot)];
  if (e.underStart || e.key.find('/') != std::string::npos) return;
  // A few capture files and rooms; a hostile log cannot make it grow far.
  if (byAsked.size() >= 256) byAsked.clear();
  byAsked[asked] = Asked{f.slot, e.serial};
}

bool openKept(TextFile& f, const std::string& resolved, bool existed) {
  std::string_view key = startRelativeView(resolved);
  bool underStart = key.size() != resolved.size();
  auto known = byKey.find(key);
  if (known != byKey.end()) {
    Kept& e = entries[size_t(known->second)];
    ++e.users;
    touch(known->second);
    f.fd = e.fd;
    f.device = e.device;
    f.inode = e.inode;
    f.slot = known->second;
    f.path = resolved;
    return true;
  }
  bool readable = false;
  int fd = openAppendable(resolved.c_str(), readable);
  dev_t device;
  ino_t inode;
  if (fd < 0 || !identifyOpened(fd, device, inode)) return false;
  if (!existed) noteCreated(resolved);
  // Another name of the same file: what it holds comes first.
  releaseKeptFile(device, inode);
  int i = newEntry(fd, std::string(key), underStart, readable, device, inode, 1);
  Kept& e = entries[size_t(i)];
  f.fd = fd;
  f.device = e.device;
  f.inode = e.inode;
  f.slot = i;
  f.path = resolved;
  return true;
}

int borrowKept(const std::string& resolved, dev_t& device, ino_t& inode, int& slot) {
  auto known = byKey.find(startRelativeView(resolved));
  if (known == byKey.end() || !entries[size_t(known->second)].readable) return -1;
  Kept& e = entries[size_t(known->second)];
  ++e.users;
  touch(known->second);
  device = e.device;
  inode = e.inode;
  slot = known->second;
  return e.fd;
}

void returnKept(int slot) { --entries[size_t(slot)].users; }

size_t copyKeptHeld(int slot, size_t from, char* out, size_t n) {
  const std::string& held = entries[size_t(slot)].held;
  if (from >= held.size()) return 0;
  size_t take = held.size() - from < n ? held.size() - from : n;
  std::memcpy(out, held.data() + from, take);
  return take;
}

void keepOpened(int fd, const std::string& resolved, dev_t device, ino_t inode) {
  std::string key = startRelative(resolved);
  if (byKey.count(key) || byFile.count({device, inode})) {
    os::close(fd);
    return;
  }
  bool underStart = key.size() != resolved.size();
  newEntry(fd, std::move(key), underStart, true, device, inode, 0);
}

bool writeKept(TextFile& f) {
  Kept& e = entries[size_t(f.slot)];
  bool ok = writeHeldAnd(e, f.buffer, f.fill);
  if (!ok) markFailed(f);
  dropHeld(f.slot);
  f.fill = 0;
  return ok;
}

bool closeKept(TextFile& f) {
  int i = f.slot;
  Kept& e = entries[size_t(i)];
  e.failureCode = f.failureCode;
  if (!f.failed && e.held.size() + f.fill >= kBlock) {
    // A block's worth: a file this busy keeps the room for the next one.
    if (!e.roomy && roomyCount < kRoomyMax && mayKeepRoom()) {
      e.roomy = true;
      ++roomyCount;
    }
    writeKept(f);
  }
  bool ok = !f.failed;
  if (ok && f.fill > 0) {
    // Fewer than kBlock bytes are held after this, so the room never grows.
    if (e.roomy && e.held.capacity() < kBlock) e.held.reserve(kBlock);
    e.held.append(f.buffer, f.fill);
    heldTotal += f.fill;
    touchDirty(i);
  }
  f.fill = 0;
  f.slot = -1;
  --e.users;
  if (!ok) {
    // Nothing more goes to a file that failed; its owner reports the loss.
    dropHeld(i);
    if (e.users == 0) forget(i);
    return false;
  }
  touch(i);
  keepWithinBudget();
  return true;
}

void flushKeptFile(dev_t device, ino_t inode) {
  auto same = byFile.find({device, inode});
  if (same != byFile.end()) flushEntry(same->second);
}

void releaseKeptFile(dev_t device, ino_t inode) {
  auto same = byFile.find({device, inode});
  if (same == byFile.end()) return;
  if (entries[size_t(same->second)].users == 0)
    closeEntry(same->second);
  else
    flushEntry(same->second);
}

void flushKeptFiles() {
  while (dirtyOldest >= 0) flushEntry(dirtyOldest);
}

void releaseKeptFiles() { evictIdle(byKey.size()); }

TextFile* keptLoss() { return lossOfKept.failed ? &lossOfKept : nullptr; }

void clearKeptLoss() { lossOfKept.failed = false; }
