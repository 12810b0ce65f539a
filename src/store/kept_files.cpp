// The store's kept files: descriptors left open after a close, with the
// bytes still to be written of each, in two lists (by use, and by when bytes
// were added) and three indexes.
#include "store/kept_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/links.h"
#include "platform/os_calls.h"
#include "store/journal.h"
#include "store/names.h"
#include "store/text_files.h"

namespace {
// How many files at most keep their room (KeptFiles::roomyCount).
constexpr int kRoomyMax = 8;
}  // namespace

void KeptFiles::giveBackRoom(Kept& e) {
  std::string().swap(e.held);
  if (e.roomy) --roomyCount;
  e.roomy = false;
}

void KeptFiles::unlinkUse(int i) {
  Kept& e = entries[size_t(i)];
  (e.older >= 0 ? entries[size_t(e.older)].newer : oldest) = e.newer;
  (e.newer >= 0 ? entries[size_t(e.newer)].older : newest) = e.older;
  e.older = e.newer = -1;
}

void KeptFiles::touch(int i) {
  Kept& e = entries[size_t(i)];
  if (newest == i) return;
  if (e.older >= 0 || e.newer >= 0 || oldest == i) unlinkUse(i);
  e.older = newest;
  if (newest >= 0) entries[size_t(newest)].newer = i;
  newest = i;
  if (oldest < 0) oldest = i;
}

void KeptFiles::unlinkDirty(int i) {
  Kept& e = entries[size_t(i)];
  if (!e.dirty) return;
  (e.dirtyOlder >= 0 ? entries[size_t(e.dirtyOlder)].dirtyNewer : dirtyOldest) = e.dirtyNewer;
  (e.dirtyNewer >= 0 ? entries[size_t(e.dirtyNewer)].dirtyOlder : dirtyNewest) = e.dirtyOlder;
  e.dirtyOlder = e.dirtyNewer = -1;
  e.dirty = false;
}

void KeptFiles::touchDirty(int i) {
  unlinkDirty(i);
  Kept& e = entries[size_t(i)];
  e.dirty = true;
  e.dirtyOlder = dirtyNewest;
  if (dirtyNewest >= 0) entries[size_t(dirtyNewest)].dirtyNewer = i;
  dirtyNewest = i;
  if (dirtyOldest < 0) dirtyOldest = i;
}

void KeptFiles::lose(const Kept& e) {
  int error = errno;
  if (!lost) {
    lost = true;
    lossError = error;
    lossKey = e.key;
    lossCode = e.failureCode;
  } else if (e.key != lossKey && std::find(lossOthers.begin(), lossOthers.end(), e.key) == lossOthers.end()) {
    if (lossOthers.size() < kNamedLosses)
      lossOthers.push_back(e.key);
    else
      ++lossUnnamed;
  }
  errno = error;
}

void KeptFiles::forgetLosses() {
  lost = false;
  lossOthers.clear();
  lossUnnamed = 0;
}

namespace {
// Both parts, or nothing of them: a write the disk took only part of is
// cut off again, so that no line, stamp or record is left torn (the
// journal puts back the rest when the run is undone). errno is the
// write's.
bool writeWhole(int fd, const char* first, size_t firstLen, const char* second, size_t secondLen, faults::Call as) {
  size_t done = 0, total = firstLen + secondLen;
  while (done < total) {
    ssize_t n;
    if (done < firstLen && secondLen > 0) {
      iovec parts[2] = {{const_cast<char*>(first + done), firstLen - done}, {const_cast<char*>(second), secondLen}};
      n = os::writev(fd, parts, 2, as);
    } else if (done < firstLen) {
      n = os::write(fd, first + done, firstLen - done, as);
    } else {
      n = os::write(fd, second + (done - firstLen), total - done, as);
    }
    if (n <= 0) {
      int error = n == 0 ? EIO : errno;
      struct stat st;
      if (done > 0 && os::fstat(fd, &st, as == faults::Write ? faults::Stat : as) == 0 && uint64_t(st.st_size) >= done)
        os::truncateOpen(fd, off_t(uint64_t(st.st_size) - done));
      errno = error;
      return false;
    }
    done += size_t(n);
  }
  return true;
}
}  // namespace

// The held journal entries go out before the first bytes of a file whose
// entry is among them; the bytes of any other file need not wait for them.
bool KeptFiles::announce(const Kept& e) {
  return !journal || e.entryHeldAt != journal->writes + 1 || flushJournal(*journal);
}

// What is held, then `more`, in one write.
bool KeptFiles::writeHeldAnd(Kept& e, const char* more, size_t len) {
  if (!announce(e)) return false;
  bool ok = writeWhole(e.fd, e.held.data(), e.held.size(), more, len, e.book ? faults::Index : faults::Write);
  e.diskSize = ok && e.diskSize >= 0 ? e.diskSize + int64_t(e.held.size() + len) : -1;
  return ok;
}

void KeptFiles::dropHeld(int i) {
  Kept& e = entries[size_t(i)];
  heldTotal -= e.held.size();
  // Memory held for a file no one has open goes back at once, so that
  // thousands of kept files cost no more than the bytes they hold.
  if (e.roomy ? !mayKeepRoom() : e.users == 0 || e.held.capacity() > kBlock)
    giveBackRoom(e);
  else
    e.held.clear();
  unlinkDirty(i);
}

void KeptFiles::flushEntry(int i) {
  Kept& e = entries[size_t(i)];
  if (e.held.empty()) return;
  if (announce(e) && writeWhole(e.fd, e.held.data(), e.held.size(), nullptr, 0, e.book ? faults::Index : faults::Write)) {
    if (e.diskSize >= 0) e.diskSize += int64_t(e.held.size());
  } else {
    e.diskSize = -1;
    lose(e);
  }
  dropHeld(i);
}

// Out of the lists and indexes; its descriptor is closed, and false
// returned when the close failed.
bool KeptFiles::forget(int i) {
  Kept& e = entries[size_t(i)];
  bool closed = os::close(e.fd, e.book ? faults::Index : faults::Close) == 0;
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

void KeptFiles::closeEntry(int i) {
  flushEntry(i);
  Kept& e = entries[size_t(i)];
  Kept copy;
  copy.key = e.key;
  copy.failureCode = e.failureCode;
  if (!forget(i)) lose(copy);
}

// The least recently used that no one has open, `count` of them.
void KeptFiles::evictIdle(size_t count) {
  for (int i = oldest; i >= 0 && count > 0;) {
    int next = entries[size_t(i)].newer;
    if (entries[size_t(i)].users == 0) {
      closeEntry(i);
      --count;
    }
    i = next;
  }
}

void KeptFiles::keepWithinBudget() {
  size_t budget = byKey.size() <= kFewKept ? kHeldBudgetFew : kHeldBudget;
  while (heldTotal > budget && dirtyOldest >= 0) flushEntry(dirtyOldest);
}

int KeptFiles::openFile(const char* path, int flags, faults::Call as) {
  // A file written to is not followed through a link another user may
  // have planted there (links.h); the link is looked at only when there is
  // one.
  bool writes = (flags & (O_WRONLY | O_RDWR)) != 0;
  int guarded = writes ? flags | O_NOFOLLOW : flags;
  int fd = os::open(path, guarded, 0666, as);
  if (fd < 0 && errno == EMFILE) {
    evictIdle(byKey.size() / 4 + 1);
    fd = os::open(path, guarded, 0666, as);
  }
  if (fd < 0 && writes && errno == ELOOP && as != faults::Index && mayFollowLink(path))
    fd = os::open(path, flags, 0666, as);
  return fd;
}

// Read and append through one descriptor where the file allows both, so
// that a note file read and then appended to is opened once.
int KeptFiles::openAppendable(const char* path, bool& readable, bool create, faults::Call as, int exclusive) {
  int made = create ? O_CREAT | exclusive : 0;
  int fd = openFile(path, O_RDWR | O_APPEND | made, as);
  readable = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = openFile(path, O_WRONLY | O_APPEND | made, as);
  return fd;
}

int KeptFiles::newEntry(int fd, std::string key, bool readable, dev_t device, ino_t inode, int users) {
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
  e.readable = readable;
  e.book = false;
  e.diskSize = -1;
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

bool identifyOpened(int fd, dev_t& device, ino_t& inode, uint64_t* size, struct timespec* modified,
                    faults::Call as) {
  struct stat st;
  bool told = os::fstat(fd, &st, as) == 0;
  if (!told || S_ISDIR(st.st_mode)) {
    int error = told ? EISDIR : errno;
    os::close(fd);
    errno = error;
    return false;
  }
  device = st.st_dev;
  inode = st.st_ino;
  if (size) *size = uint64_t(st.st_size);
  if (modified) *modified = st.st_mtim;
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

bool KeptFiles::openKeptAsked(AppendFile& f, const char* asked, uint64_t removals, const Journal& journal) {
  // Only plain names are remembered (rememberAsked).
  if (std::strchr(asked, '/')) return false;
  if (askedSince != removals) {
    byAsked.clear();
    askedSince = removals;
  }
  auto known = byAsked.find(std::string_view(asked));
  if (known == byAsked.end()) return false;
  int i = known->second.slot;
  Kept& e = entries[size_t(i)];
  if (e.fd < 0 || e.serial != known->second.serial) {
    byAsked.erase(known);
    return false;
  }
  // Not yet in this log's journal: openKept records it.
  if (journal.logOpen && e.journaledIn != journal.logSerial) return false;
  ++e.users;
  touch(i);
  f.fd = e.fd;
  f.device = e.device;
  f.inode = e.inode;
  f.slot = i;
  f.path = e.key;
  return true;
}

void KeptFiles::rememberAsked(const AppendFile& f, const char* asked) {
  if (std::strchr(asked, '/') || f.slot < 0) return;
  Kept& e = entries[size_t(f.slot)];
  if (e.key.find('/') != std::string::npos) return;
  // A few capture files and rooms; a hostile log cannot make it grow far.
  if (byAsked.size() >= 256) byAsked.clear();
  byAsked[asked] = Asked{f.slot, e.serial};
}

bool KeptFiles::openKept(NameIndex& names, Journal& journal, AppendFile& f, const std::string& resolved,
                         bool existed, bool book) {
  faults::Call opens = book ? faults::Index : faults::Open;
  std::string_view key = names.startRelativeView(resolved);
  auto known = byKey.find(key);
  if (known != byKey.end()) {
    Kept& e = entries[size_t(known->second)];
    if (journal.logOpen && e.journaledIn != journal.logSerial) {
      // Kept from a read: nothing was written to it since it was opened.
      struct stat st;
      if (e.sizeOpened < 0 && os::fstat(e.fd, &st, faults::Journal) != 0) return false;
      uint64_t size = e.sizeOpened >= 0 ? uint64_t(e.sizeOpened) : uint64_t(st.st_size);
      if (!recordAppend(journal, resolved, size + e.held.size())) return false;
      e.journaledIn = journal.logSerial;
      e.entryHeldAt = journal.writes + 1;
    }
    ++e.users;
    touch(known->second);
    f.fd = e.fd;
    f.device = e.device;
    f.inode = e.inode;
    f.slot = known->second;
    return true;
  }
  bool readable = false;
  bool made = false;
  int fd;
  if (journal.logOpen) {
    // A file that is there, opened as it is, tells its size; a missing one
    // is made only once the journal says so. The listings tell which it is;
    // a name made or removed behind their back costs a second open, which
    // counts apart, so that faults count one open per file as without a
    // journal.
    if (existed) {
      fd = openAppendable(resolved.c_str(), readable, false, opens);
      if (fd < 0 && errno == ENOENT) {
        if (!recordNew(journal, resolved)) return false;
        fd = openAppendable(resolved.c_str(), readable, true, faults::Journal);
        made = true;
      }
    } else {
      if (!recordNew(journal, resolved)) return false;
      fd = openAppendable(resolved.c_str(), readable, true, opens, O_EXCL);
      made = true;
      if (fd < 0 && errno == EEXIST) {
        fd = openAppendable(resolved.c_str(), readable, false, faults::Journal);
        made = false;
      }
    }
  } else {
    fd = openAppendable(resolved.c_str(), readable, true, opens);
  }
  dev_t device;
  ino_t inode;
  uint64_t size = 0;
  if (fd < 0 || !identifyOpened(fd, device, inode, &size, nullptr, book ? faults::Index : faults::Stat)) return false;
  // A file that was there after all: the journal's word that it was made
  // is taken back.
  if (journal.logOpen && !made && !(existed ? recordAppend(journal, resolved, size) : recordFound(journal, resolved, size))) {
    os::close(fd);
    return false;
  }
  if (!existed) names.noteCreated(resolved);
  // Another name of the same file: what it holds comes first.
  releaseKeptFile(device, inode);
  int i = newEntry(fd, std::string(key), readable, device, inode, 1);
  Kept& e = entries[size_t(i)];
  e.book = book;
  e.diskSize = int64_t(size);
  e.journaledIn = journal.logOpen ? journal.logSerial : 0;
  // Held when it was an append (recordAppend); said at once when made or found.
  e.entryHeldAt = journal.logOpen && !made && existed ? journal.writes + 1 : 0;
  f.fd = fd;
  f.device = e.device;
  f.inode = e.inode;
  f.slot = i;
  return true;
}

int KeptFiles::borrowKept(std::string_view key, dev_t& device, ino_t& inode, int& slot) {
  auto known = byKey.find(key);
  if (known == byKey.end() || !entries[size_t(known->second)].readable) return -1;
  Kept& e = entries[size_t(known->second)];
  ++e.users;
  touch(known->second);
  device = e.device;
  inode = e.inode;
  slot = known->second;
  return e.fd;
}

void KeptFiles::returnKept(int slot) { --entries[size_t(slot)].users; }

size_t KeptFiles::copyKeptHeld(int slot, size_t from, char* out, size_t n) {
  const std::string& held = entries[size_t(slot)].held;
  if (from >= held.size()) return 0;
  size_t take = held.size() - from < n ? held.size() - from : n;
  std::memcpy(out, held.data() + from, take);
  return take;
}

void KeptFiles::keepOpened(int fd, std::string key, dev_t device, ino_t inode, int64_t size) {
  if (byKey.count(key) || byFile.count({device, inode})) {
    os::close(fd);
    return;
  }
  Kept& e = entries[size_t(newEntry(fd, std::move(key), true, device, inode, 0))];
  e.sizeOpened = e.diskSize = size;
}

bool KeptFiles::writeKept(AppendFile& f, size_t upTo) {
  Kept& e = entries[size_t(f.slot)];
  size_t written = upTo < f.fill ? upTo : f.fill;
  bool ok = writeHeldAnd(e, f.buffer, written);
  if (!ok) markFailed(f);
  dropHeld(f.slot);
  f.fill = ok ? f.fill - written : 0;
  if (f.fill > 0) std::memmove(f.buffer, f.buffer + written, f.fill);
  return ok;
}

bool KeptFiles::closeKept(AppendFile& f) {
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

void KeptFiles::flushKeptFile(dev_t device, ino_t inode) {
  auto same = byFile.find({device, inode});
  if (same != byFile.end()) flushEntry(same->second);
}

void KeptFiles::releaseKeptFile(dev_t device, ino_t inode) {
  auto same = byFile.find({device, inode});
  if (same == byFile.end()) return;
  if (entries[size_t(same->second)].users == 0)
    closeEntry(same->second);
  else
    flushEntry(same->second);
}

void KeptFiles::flushKeptFiles() {
  while (dirtyOldest >= 0) flushEntry(dirtyOldest);
}

void KeptFiles::releaseKeptFiles() { evictIdle(byKey.size()); }
