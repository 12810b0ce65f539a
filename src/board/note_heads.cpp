#include "board/note_heads.h"

#include <sys/types.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/caches.h"
#include "platform/names.h"
#include "platform/text_file.h"

namespace {
constexpr int kHeadLines = 4;
// Enough for every note of a user who reads many boards; beyond it the
// lines are read again rather than held without bound.
constexpr size_t kMaxKept = 8192;

struct Head {
  dev_t device = 0;
  ino_t inode = 0;
  std::string fourth;
};
// By name as asked for, joined to the current directory.
std::unordered_map<std::string, Head> heads;

void forgetHead(dev_t device, ino_t inode) {
  for (auto it = heads.begin(); it != heads.end();)
    it = it->second.device == device && it->second.inode == inode ? heads.erase(it) : std::next(it);
}

void forgetHeads() { heads.clear(); }
}  // namespace

int storedFourthLine(const char* path, char (&line)[256]) {
  std::string key = joinCurrent(path);
  auto known = heads.find(key);
  if (known != heads.end()) {
    const std::string& held = known->second.fourth;
    std::memcpy(line, held.data(), held.size());
    line[held.size()] = '\0';
    return kHeadLines;
  }
  static TextFile reader;
  // A few lines are all it needs of a file that may be large.
  if (!openForRead(reader, path, 2048)) return -1;
  watchFileChanges(forgetHead, forgetHeads);
  int count = 0;
  int length = 0;
  line[0] = '\0';
  char next[256];
  for (int n; count < kHeadLines && (n = readLine(reader, next, sizeof next)) > 0; ++count) {
    std::memcpy(line, next, size_t(n) + 1);
    length = n;
  }
  Head head{reader.device, reader.inode, std::string(line, size_t(length))};
  closeFile(reader);
  // A shorter file can still grow into its first four lines.
  if (count == kHeadLines) {
    if (heads.size() >= kMaxKept) heads.clear();
    heads.emplace(std::move(key), std::move(head));
  }
  return count;
}
