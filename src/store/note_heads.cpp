// The stored notes the store keeps: each note file's text as hashes, read
// once per run through the descriptor its appending then uses.
#include "store/note_heads.h"

#include <string>

#include "store/store.h"
#include "store/text_files.h"
#include "text/line_hash.h"

namespace {
// Enough for every note of a user who reads many boards; beyond it the
// files are read again rather than held without bound.
constexpr size_t kMaxNotes = 8192;

void readNote(TextReader& reader, const NoteShape& shape, StoredNote& note) {
  note.text.clear();
  note.responses.clear();
  note.responseCount = 0;
  note.stale = false;
  ResponseHashes response;  // the one under way
  char line[256];
  bool lineStart = true;  // a piece of a long line begins no response
  bool inResponse = false;
  bool first = true;
  for (int n; (n = readLine(reader, line, sizeof line)) > 0;) {
    size_t length = size_t(n);
    uint64_t hash = lineHash(line, length);
    bool starts = lineStart && !first && shape.beginsResponse(line);
    lineStart = line[length - 1] == '\n';
    if (first) {
      first = false;  // the note line
    } else if (starts) {
      if (inResponse) addResponse(note, response.key, response.lines);
      response = {hash, addLineHash(0, hash)};
      inResponse = true;
    } else if (inResponse) {
      response.lines = addLineHash(response.lines, hash);
    } else if (!shape.leftOut(line)) {
      note.text.push_back(hash);
    }
  }
  if (inResponse) addResponse(note, response.key, response.lines);
}
}  // namespace

namespace {
bool isEmpty(const ResponseHashes& slot) { return slot.key == 0 && slot.lines == 0; }

// Goes over the slots from where `key` belongs up to the first empty one
// (the table is never full) while `visit` returns false; true when it
// returned true.
template <typename Visit>
bool probe(const StoredNote& note, uint64_t key, Visit visit) {
  if (note.responses.empty()) return false;
  size_t mask = note.responses.size() - 1;
  for (size_t i = key & mask;; i = (i + 1) & mask) {
    const ResponseHashes& slot = note.responses[i];
    if (isEmpty(slot)) return false;
    if (visit(slot)) return true;
  }
}

void place(std::vector<ResponseHashes>& table, const ResponseHashes& entry) {
  size_t mask = table.size() - 1;
  size_t i = entry.key & mask;
  while (!isEmpty(table[i])) i = (i + 1) & mask;
  table[i] = entry;
}
}  // namespace

bool holdsResponse(const StoredNote& note, uint64_t key) {
  return probe(note, key, [&](const ResponseHashes& slot) { return slot.key == key; });
}

bool holdsResponse(const StoredNote& note, uint64_t key, uint64_t lines) {
  return probe(note, key, [&](const ResponseHashes& slot) { return slot.key == key && slot.lines == lines; });
}

void addResponse(StoredNote& note, uint64_t key, uint64_t lines) {
  if (2 * (note.responseCount + 1) > note.responses.size()) {
    std::vector<ResponseHashes> grown(note.responses.empty() ? 16 : 2 * note.responses.size());
    for (const ResponseHashes& slot : note.responses)
      if (!isEmpty(slot)) place(grown, slot);
    note.responses.swap(grown);
  }
  place(note.responses, {key, lines});
  ++note.responseCount;
}

StoredNote* storedNote(Store& store, const char* path, const NoteShape& shape) {
  NoteHeads& heads = store.heads;
  store.names.resolvePlace(path, heads.place);
  auto known = heads.byPlace.find(heads.place);
  if (known != heads.byPlace.end() && !known->second.stale) return &known->second;
  TextReader& reader = heads.reader;
  // The note file is appended to next, through the same descriptor.
  if (!openForReadThenAppend(store, reader, path, kTextBuffer)) return nullptr;
  if (known == heads.byPlace.end()) {
    if (heads.byPlace.size() >= kMaxNotes) heads.byPlace.clear();
    known = heads.byPlace.emplace(heads.place, StoredNote{}).first;
    // Room for a note of some length at once, rather than growing by halves.
    known->second.text.reserve(24);
  }
  readNote(reader, shape, known->second);
  closeFile(reader);
  return &known->second;
}
