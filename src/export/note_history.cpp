// Kept copies are read as text files; archived texts come from liblhasa,
// which hands each member's stored name over byte for byte, so a member is
// matched to its note by the board's path as MS-DOS names compare.
#include "export/note_history.h"

#include <algorithm>
#include <cerrno>

#include "board/lzh_reader.h"
#include "platform/listing.h"
#include "store/store.h"
#include "store/text_files.h"

namespace {
// As a text reader gives a file: CR and NUL dropped, the text ending at a Ctrl-Z.
std::string asText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    if (c == '\x1a') break;
    if (c != '\r' && c != '\0') text += c;
  }
  return text;
}

bool readText(Site& site, const std::string& path, NoteVersion& version) {
  TextReader input;
  if (!openForRead(*site.store, input, (site.start + "/" + path).c_str())) {
    siteFailed(site, "cannot read " + path);
    return false;
  }
  char line[4096];
  for (int n; (n = readLine(input, line, sizeof line)) > 0;) version.text.append(line, size_t(n));
  bool failed = input.failed;
  int error = input.error;
  closeFile(input);
  DirEntry entry;
  if (statEntry((site.start + "/" + path).c_str(), entry)) version.modified = entry.modified;
  errno = error;
  if (failed) siteFailed(site, "cannot read " + path);
  return !failed;
}

bool loadArchive(Site& site, const std::string& archive, ArchiveCache& cache) {
  if (cache.name == archive && !cache.error) return true;
  cache.name = archive;
  cache.error = 0;
  if (readArchiveFile((site.start + "/" + archive).c_str(), cache.bytes, cache.error)) return true;
  cache.bytes.clear();
  errno = cache.error;
  siteFailed(site, "cannot read " + archive);
  return false;
}
}  // namespace

bool readNoteVersions(Site& site, const BoardEntry& board, const NoteEntry& note, ArchiveCache& cache,
                      std::vector<NoteVersion>& versions) {
  versions.clear();
  versions.emplace_back();
  if (!readText(site, board.path(note.file), versions.back())) return false;
  std::vector<NoteVersion> older;
  for (const std::string& copy : note.keptCopies) {
    NoteVersion v;
    v.source = NoteVersion::Kept;
    v.name = copy;
    if (!readText(site, board.path(copy), v)) return false;
    older.push_back(std::move(v));
  }
  const std::string member = board.path(note.file);
  for (const std::string& archive : note.archives) {
    if (!loadArchive(site, archive, cache)) return false;
    auto found = extractLzhMembers(reinterpret_cast<const unsigned char*>(cache.bytes.data()), cache.bytes.size(),
                                   member);
    for (auto& [entry, bytes] : found) {
      NoteVersion v;
      v.source = NoteVersion::Archived;
      v.name = archive;
      v.modified = entry.modified;
      v.text = asText(bytes);
      older.push_back(std::move(v));
    }
  }
  // Newest first; kept copies are numbered oldest first, and a later
  // member of one archive was put there later.
  std::reverse(older.begin(), older.end());
  std::stable_sort(older.begin(), older.end(),
                   [](const NoteVersion& a, const NoteVersion& b) { return a.modified > b.modified; });
  for (NoteVersion& v : older) versions.push_back(std::move(v));
  return true;
}
