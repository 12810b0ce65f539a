// The export works from what earlier cuts left on disk, not from the logs:
// this finds those files by the names the cutter gives them, tells note
// files from other files, and looks into the archives for old note texts.
#include "export/collection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "board/lzh_reader.h"
#include "export/replaced_dir.h"
#include "export/safe_name.h"
#include "store/store.h"
#include "platform/listing.h"
#include "store/text_files.h"
#include "text/ascii.h"

namespace {
// Archives hold old note texts; one larger than this is not looked into.
constexpr size_t kArchiveReadMax = 256u << 20;

std::string folded(const std::string& name) {
  std::string f = name;
  for (char& c : f) c = (c == '\\' || c == '\xff') ? '/' : upperAscii(c);
  return f;
}

bool endsWithFolded(const std::string& name, const char* end) {
  size_t n = std::strlen(end);
  return name.size() >= n && folded(name.substr(name.size() - n)) == folded(end);
}

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), isAsciiDigit);
}

// A note file is the note prefix, a dot and a number of three digits or
// more; a kept copy is a note file's name, a dot and a number.
bool splitNoteName(const std::string& name, std::string& prefix, std::string& number) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  number = name.substr(dot + 1);
  prefix = name.substr(0, dot);
  return number.size() >= 3 && allDigits(number);
}

bool isKeptCopy(const std::string& name, const std::vector<DirEntry>& entries, std::string& of) {
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || !allDigits(name.substr(dot + 1))) return false;
  of = name.substr(0, dot);
  std::string prefix, number;
  if (!splitNoteName(of, prefix, number)) return false;
  // Entries are sorted by name.
  auto it = std::lower_bound(entries.begin(), entries.end(), of,
                             [](const DirEntry& e, const std::string& name) { return e.name < name; });
  return it != entries.end() && it->name == of && it->kind == DirEntry::File;
}

// Names as a reader orders them: a run of digits by its value, so that
// room7.log comes before room12.log.
bool readerOrder(const std::string& a, const std::string& b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isAsciiDigit(a[i]) && isAsciiDigit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && isAsciiDigit(a[ei])) ++ei;
      while (ej < b.size() && isAsciiDigit(b[ej])) ++ej;
      size_t zi = i, zj = j;  // leading zeros do not count
      while (zi + 1 < ei && a[zi] == '0') ++zi;
      while (zj + 1 < ej && b[zj] == '0') ++zj;
      if (ei - zi != ej - zj) return ei - zi < ej - zj;
      int c = a.compare(zi, ei - zi, b, zj, ej - zj);
      if (c != 0) return c < 0;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return (unsigned char)a[i] < (unsigned char)b[j];
    ++i;
    ++j;
  }
  if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
  return a < b;  // "07" and "7": one order still
}

bool hidden(const DirEntry& e) { return e.name[0] == '.'; }

// A text export in the start directory mirrors its boards; it is no board.
bool isExportDir(const std::string& path) {
  DirEntry mark;
  return statEntry((path + "/" + kExportMark).c_str(), mark);
}

// A board directory may begin with a dot (a board "..x.NEWS"); a site being
// built or replaced beside the collection is hidden and is left out.
bool siteAtWork(const DirEntry& e) {
  return hidden(e) && (e.name.find(".new-") != std::string::npos || e.name.find(".old-") != std::string::npos);
}

// A note file begins with its note line, "Note" and the number. In the
// start directory, where a board's notes go when its directory cannot be
// made, that tells them from other files, a log "CAP.001" say. False when
// the file cannot be read, with `c.unreadable` set.
bool beginsWithNoteLine(Store& store, const std::string& name, Collection& c, bool& note) {
  TextReader input;
  char line[8];
  note = false;
  if (!openForRead(store, input, (store.startDirectory() + "/" + name).c_str(), 512)) {
    c.unreadable = name;
    c.unreadableError = errno ? errno : EIO;
    return false;
  }
  int n = readLine(input, line, sizeof line);
  bool failed = input.failed;
  int error = input.error;
  closeFile(input);
  if (failed) {
    c.unreadable = name;
    c.unreadableError = error ? error : EIO;
    return false;
  }
  note = n >= 4 && upperAscii(line[0]) == 'N' && upperAscii(line[1]) == 'O' && upperAscii(line[2]) == 'T' &&
         upperAscii(line[3]) == 'E';
  return true;
}

// The boards of one directory: its note files, grouped by prefix. `dir` is
// empty for the start directory itself.
bool scanBoardDir(Store& store, const std::string& dir, std::vector<DirEntry>& entries, Collection& c) {
  const std::string& start = store.startDirectory();
  if (!dir.empty() && !listDirectory((start + "/" + dir).c_str(), entries)) {
    c.unlisted = dir;
    return false;
  }
  std::map<std::string, BoardEntry> boards;
  std::vector<std::pair<std::string, std::string>> copies;  // a kept copy, and the note it is of
  for (const DirEntry& e : entries) {
    if (e.kind != DirEntry::File || hidden(e)) continue;
    std::string of;
    if (isKeptCopy(e.name, entries, of)) {
      copies.emplace_back(e.name, std::move(of));
      continue;
    }
    std::string prefix, number;
    if (!splitNoteName(e.name, prefix, number)) continue;
    bool isNote = true;
    if (dir.empty() && !beginsWithNoteLine(store, e.name, c, isNote)) return true;  // the export fails on it
    if (!isNote) continue;
    BoardEntry& b = boards[prefix];
    b.dir = dir;
    b.prefix = prefix;
    NoteEntry note;
    note.file = e.name;
    note.number = number;
    note.size = e.size;
    b.notes.push_back(std::move(note));
  }
  for (const auto& [copy, of] : copies) {
    std::string prefix, number;
    splitNoteName(of, prefix, number);
    for (NoteEntry& n : boards[prefix].notes)
      if (n.file == of) n.keptCopies.push_back(copy);
  }
  for (auto& [prefix, board] : boards) {
    if (board.notes.empty()) continue;  // kept copies of a file that is no note
    std::sort(board.notes.begin(), board.notes.end(), [](const NoteEntry& a, const NoteEntry& b) {
      return a.number.size() != b.number.size() ? a.number.size() < b.number.size() : a.number < b.number;
    });
    board.name = dir.empty() ? prefix : dir + "." + prefix;
    std::replace(board.name.begin(), board.name.end(), '/', '.');
    c.boards.push_back(std::move(board));
  }
  return true;
}

void scanArchives(Store& store, Collection& c) {
  const std::string& start = store.startDirectory();
  std::map<std::string, NoteEntry*> notes;
  for (BoardEntry& b : c.boards)
    for (NoteEntry& n : b.notes) notes[folded(b.path(n.file))] = &n;
  std::string bytes;
  for (const std::string& archive : c.archives) {
    errno = 0;
    FileDigest d = store.fileDigest((start + "/" + archive).c_str(), &bytes, kArchiveReadMax);
    if (d.state != FileDigest::Read) {
      if (c.unreadable.empty()) {
        c.unreadable = archive;
        c.unreadableError = errno ? errno : EIO;
      }
      continue;
    }
    LzhListing listing = listLzhHeaders(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (bytes.size() < d.size || !listing.whole) {
      ++c.archivesUnread;
      continue;
    }
    for (const LzhEntry& member : listing.members) {
      auto it = notes.find(folded(member.name));
      if (it == notes.end()) continue;
      std::vector<std::string>& list = it->second->archives;
      if (list.empty() || list.back() != archive) list.push_back(archive);
    }
  }
}
}  // namespace

bool scanCollection(Store& store, dev_t skipDevice, ino_t skipInode, Collection& c, const SjisTable* names) {
  const std::string& start = store.startDirectory();
  std::vector<DirEntry> entries, inner, innermost;
  if (!listDirectory(start.c_str(), entries)) {
    c.unlisted = start;
    return false;
  }
  auto skipped = [&](const DirEntry& e, const std::string& path) {
    return e.kind != DirEntry::Directory || siteAtWork(e) || (e.device == skipDevice && e.inode == skipInode) ||
           isExportDir(start + "/" + path);
  };
  for (const DirEntry& e : entries) {
    if (e.kind == DirEntry::Directory) {
      if (skipped(e, e.name)) continue;
      if (!scanBoardDir(store, e.name, inner, c)) return false;
      // A two-level board's directory lies one below.
      for (const DirEntry& sub : inner)
        if (!skipped(sub, e.name + "/" + sub.name) && !scanBoardDir(store, e.name + "/" + sub.name, innermost, c)) return false;
      continue;
    }
    if (e.kind != DirEntry::File || hidden(e)) continue;
    std::string f = folded(e.name);
    bool known = false;
    for (int k = 0; k < KindCount; ++k)
      if (f == folded(kKindFiles[k].file)) {
        if (c.kindPath[k].empty()) c.kindPath[k] = e.name;
        known = true;
      }
    if (known) continue;
    if (f.size() > 8 && f.compare(0, 4, "ROOM") == 0 && endsWithFolded(e.name, ".log")) c.rooms.push_back(e.name);
    else if (endsWithFolded(e.name, ".lzh")) c.archives.push_back(e.name);
  }
  if (!scanBoardDir(store, "", entries, c)) return false;
  std::stable_sort(c.boards.begin(), c.boards.end(),
                   [](const BoardEntry& a, const BoardEntry& b) { return readerOrder(a.name, b.name); });
  std::sort(c.rooms.begin(), c.rooms.end(), readerOrder);
  for (size_t i = 0; i < c.boards.size(); ++i) {
    BoardEntry& b = c.boards[i];
    b.page = pageName("board", long(i + 1), b.name, names);
    for (NoteEntry& n : b.notes) n.page = pageName("note", long(i + 1), n.file, names);
  }
  scanArchives(store, c);
  return true;
}

bool collectionIsEmpty(const Collection& collection) {
  for (const std::string& path : collection.kindPath)
    if (!path.empty()) return false;
  return collection.rooms.empty() && collection.boards.empty() && collection.archives.empty();
}
