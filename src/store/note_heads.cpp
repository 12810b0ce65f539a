// The note heads the store keeps: each note file's fourth line, read once
// per run through the descriptor its appending then uses.
#include "store/note_heads.h"

#include <cstring>
#include <string>
#include <utility>

#include "store/store.h"
#include "store/text_files.h"

namespace {
constexpr int kHeadLines = 4;
// Enough for every note of a user who reads many boards; beyond it the
// lines are read again rather than held without bound.
constexpr size_t kMaxHeads = 8192;
}  // namespace

int storedFourthLine(Store& store, const char* path, char (&line)[256]) {
  NoteHeads& heads = store.heads;
  store.names.resolvePlace(path, heads.place);
  auto known = heads.byPlace.find(heads.place);
  if (known != heads.byPlace.end()) {
    const std::string& held = known->second;
    std::memcpy(line, held.data(), held.size());
    line[held.size()] = '\0';
    return kHeadLines;
  }
  TextReader& reader = heads.reader;
  // A few lines are all it needs of a file that may be large; the note file
  // is appended to next, through the same descriptor.
  if (!openForReadThenAppend(store, reader, path, 2048)) return -1;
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
    if (heads.byPlace.size() >= kMaxHeads) heads.byPlace.clear();
    heads.byPlace.emplace(heads.place, std::string(line, size_t(length)));
  }
  return count;
}
