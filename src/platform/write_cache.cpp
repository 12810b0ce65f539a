#include "platform/write_cache.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/os_calls.h"
#include "platform/text_file.h"

namespace {
constexpr int kMaxParked = 256;
struct Parked {
  int fd = -1;
  int failureCode = 2;
  dev_t device = 0;
  ino_t inode = 0;
  std::string key;   // the name as asked for, joined to the directory
  std::string path;  // as resolved
  size_t pendingBytes = 0;
};
using FileId = std::pair<dev_t, ino_t>;
Parked parked[kMaxParked];
char parkedData[kMaxParked][kParkedBytes];
// Found by name when a file is opened again, by file when it is read.
std::unordered_map<std::string, int> parkedByKey;
std::map<FileId, int> parkedByFile;
std::vector<int> freeSlots;
int nextEvict = 0;
TextFile lossOfParked;

void lose(const Parked& p) {
  if (lossOfParked.failed) return;
  lossOfParked.failed = true;
  lossOfParked.error = errno;
  lossOfParked.path = p.path;
  lossOfParked.failureCode = p.failureCode;
}

void flushParked(int slot) {
  Parked& p = parked[slot];
  if (p.pendingBytes > 0 && !writeAll(p.fd, parkedData[slot], p.pendingBytes)) lose(p);
  p.pendingBytes = 0;
}

// Takes the entry out of the indexes; its descriptor is the caller's.
void unlist(int slot) {
  Parked& p = parked[slot];
  parkedByKey.erase(p.key);
  parkedByFile.erase(FileId(p.device, p.inode));
  p.fd = -1;
  freeSlots.push_back(slot);
}

void closeParked(int slot) {
  Parked& p = parked[slot];
  if (p.fd < 0) return;
  flushParked(slot);
  if (os::close(p.fd) != 0) lose(p);
  unlist(slot);
}

int takeSlot() {
  static bool ready = false;
  if (!ready) {
    for (int slot = kMaxParked - 1; slot >= 0; --slot) freeSlots.push_back(slot);
    ready = true;
  }
  if (freeSlots.empty()) {
    closeParked(nextEvict);
    nextEvict = (nextEvict + 1) % kMaxParked;
  }
  int slot = freeSlots.back();
  freeSlots.pop_back();
  return slot;
}
}  // namespace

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

void park(TextFile& f) {
  auto same = parkedByFile.find(FileId(f.device, f.inode));
  if (same != parkedByFile.end()) closeParked(same->second);
  int slot = takeSlot();
  Parked& p = parked[slot];
  p.fd = f.fd;
  p.failureCode = f.failureCode;
  p.device = f.device;
  p.inode = f.inode;
  p.key = f.key;
  p.path = f.path;
  std::memcpy(parkedData[slot], f.buffer, f.fill);
  p.pendingBytes = f.fill;
  parkedByKey[p.key] = slot;
  parkedByFile[FileId(p.device, p.inode)] = slot;
}

int unpark(const std::string& key, TextFile& f) {
  auto found = parkedByKey.find(key);
  if (found == parkedByKey.end()) return -1;
  int slot = found->second;
  Parked& p = parked[slot];
  f.path = p.path;
  f.device = p.device;
  f.inode = p.inode;
  std::memcpy(f.buffer, parkedData[slot], p.pendingBytes);
  f.fill = p.pendingBytes;
  int fd = p.fd;
  p.pendingBytes = 0;
  unlist(slot);
  return fd;
}

void flushParkedFile(dev_t device, ino_t inode) {
  auto same = parkedByFile.find(FileId(device, inode));
  if (same != parkedByFile.end()) flushParked(same->second);
}

void releaseParkedFile(dev_t device, ino_t inode) {
  auto same = parkedByFile.find(FileId(device, inode));
  if (same != parkedByFile.end()) closeParked(same->second);
}

void flushParkedFiles() {
  for (int slot = 0; slot < kMaxParked; ++slot)
    if (parked[slot].fd >= 0) flushParked(slot);
}

void releaseParkedFiles() {
  for (int slot = 0; slot < kMaxParked; ++slot) closeParked(slot);
}

TextFile* parkedLoss() { return lossOfParked.failed ? &lossOfParked : nullptr; }

void clearParkedLoss() { lossOfParked.failed = false; }
