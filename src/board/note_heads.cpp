#include "board/note_heads.h"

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

// Fourth lines by the file's place (see startRelative).
std::unordered_map<std::string, std::string> heads;

void forgetHead(const std::string& place) { heads.erase(place); }

void forgetHeads() { heads.clear(); }
}  // namespace

int storedFourthLine(const char* path, char (&line)[256]) {
  static std::string place;
  resolvePlace(path, place);
  auto known = heads.find(place);
  if (known != heads.end()) {
    const std::string& held = known->second;
    std::memcpy(line, held.data(), held.size());
    line[held.size()] = '\0';
    return kHeadLines;
  }
  static TextFile reader;
  // A few lines are all it needs of a file that may be large; the note file
  // is appended to next, through the same descriptor.
  if (!openForReadThenAppend(reader, path, 2048)) return -1;
  watchFileChanges(forgetHead, forgetHeads);
  int count = 0;
  int length = 0;
  line[0] = '\0';
  char next[256];
  for (int n; count < kHeadLines && (n = readLine(reader, next, sizeof next)) > 0; ++count) {
    std::memcpy(line, next, size_t(n) + 1);
    length = n;
  }
  closeFile(reader);
  // A shorter file can still grow into its first four lines.
  if (count == kHeadLines) {
    if (heads.size() >= kMaxKept) heads.clear();
    heads.emplace(place, std::string(line, size_t(length)));
  }
  return count;
}
