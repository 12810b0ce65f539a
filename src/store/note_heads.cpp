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
  note.stale = false;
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
      note.responses.emplace_back(hash, addLineHash(0, hash));
      inResponse = true;
    } else if (inResponse) {
      note.responses.back().second = addLineHash(note.responses.back().second, hash);
    } else if (!shape.leftOut(line)) {
      note.text.push_back(hash);
    }
  }
}
}  // namespace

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
    known->second.responses.reserve(8);
  }
  readNote(reader, shape, known->second);
  closeFile(reader);
  return &known->second;
}
