// The store's own calls: the start directory, directories made and found
// usable, removing, renaming and looking at files by name, and keeping its
// parts in step when a file goes or another program ran.
#include "store/store.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/os_calls.h"
#include "platform/screen.h"
#include "store/site_mark.h"

Store::~Store() {
  kept.releaseKeptFiles();
  closeJournal(journal);
}

bool Store::recordStart() { return os::workingDirectory(names.start); }

namespace {
// A site's directory, or one below it: a later export would refuse to
// replace a site that holds what it did not write.
bool insideSite(const std::string& resolved, bool itself) {
  if (itself && holdsSiteMark(resolved)) return true;
  for (size_t slash = resolved.find('/', 1); slash != std::string::npos; slash = resolved.find('/', slash + 1))
    if (holdsSiteMark(resolved.substr(0, slash))) return true;
  return false;
}
}  // namespace

bool Store::usableDirectory(const char* path) {
  if (usableDirs.find(std::string_view(path)) != usableDirs.end()) return true;
  std::string resolved = names.resolve(path);
  if (resolved.empty() || os::enterable(resolved.c_str()) != 0 || insideSite(resolved, true)) return false;
  usableDirs.emplace(path);
  return true;
}

bool Store::makeDirectory(const char* path) {
  std::string resolved = names.resolve(path);
  if (resolved.empty() || insideSite(resolved, false) || os::mkdir(resolved.c_str()) != 0) return false;
  names.noteCreated(resolved);
  return true;
}

void Store::leaveBoard(const char* dir) {
  for (auto it = boardsLeft.begin(); it != boardsLeft.end(); ++it) {
    if (*it == dir) {
      boardsLeft.erase(it);
      break;
    }
  }
  boardsLeft.emplace_back(dir);
  if (boardsLeft.size() <= kBoardsKept) return;
  forgetDirectory(boardsLeft.front());
  boardsLeft.pop_front();
}

void Store::forgetDirectory(const std::string& dir) {
  usableDirs.erase(dir);
  std::string resolved = names.resolve(dir.c_str());
  names.forgetDirectory(dir, resolved);
  std::string below = names.startRelative(resolved) + "/";
  for (auto it = heads.byPlace.begin(); it != heads.byPlace.end();)
    it = it->first.compare(0, below.size(), below) == 0 ? heads.byPlace.erase(it) : std::next(it);
  below = resolved + "/";
  for (auto it = nextBeside.begin(); it != nextBeside.end();)
    it = it->first.compare(0, below.size(), below) == 0 ? nextBeside.erase(it) : std::next(it);
}

std::string Store::shownPath(std::string_view resolved) const {
  if (resolved.empty() || resolved[0] == '/' || resolved.find('/') == std::string_view::npos)
    return std::string(resolved);
  std::string out = names.start;
  if (out.empty() || out.back() != '/') out += '/';
  return out.append(resolved);
}

void Store::releaseFile(const std::string& resolved) {
  heads.byPlace.erase(names.startRelative(resolved));
  struct stat st;
  if (os::lstat(resolved.c_str(), &st) == 0) kept.releaseKeptFile(st.st_dev, st.st_ino);
}

void Store::forgetCaches() {
  names.forgetListings();
  heads.byPlace.clear();
  nextBeside.clear();
}

namespace {
// A dotfile beside `path`, named once in the run, for a file set aside or
// copied: in the same directory, so that a rename takes it back.
std::string besideName(const std::string& path, const char* what, long& counter) {
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return name + ".snipwell-" + what + "-" + std::to_string(os::processId()) + "-" + std::to_string(++counter);
}

// A byte copy of `from` at `to` (all the journal's calls).
bool copyWhole(const std::string& from, const std::string& to, const std::string& bytes, uint64_t size) {
  int out = os::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666, faults::Journal);
  if (out < 0) return false;
  bool ok = true;
  if (bytes.size() == size) {
    ok = os::write(out, bytes.data(), bytes.size(), faults::Journal) == ssize_t(bytes.size());
  } else {
    int in = os::open(from.c_str(), O_RDONLY, 0, faults::Journal);
    ok = in >= 0;
    char buf[65536];
    for (ssize_t n; ok && (n = os::read(in, buf, sizeof buf, faults::Journal)) != 0;)
      ok = n > 0 && os::write(out, buf, size_t(n), faults::Journal) == n;
    if (in >= 0) os::close(in, faults::Journal);
  }
  int error = errno;
  if (os::close(out, faults::Journal) != 0) ok = false;
  else errno = error;
  return ok;
}
}  // namespace

bool Store::removeFile(const char* path) {
  std::string resolved = names.resolve(path);
  releaseFile(resolved);
  if (resolved.empty()) return false;
  if (journal.logOpen && !journal.path.empty()) {
    std::string aside = besideName(resolved, "gone", journal.setAside);
    if (!recordSetAside(journal, resolved, aside) || os::rename(resolved.c_str(), aside.c_str(), faults::Remove) != 0)
      return false;
  } else if (os::remove(resolved.c_str()) != 0) {
    return false;
  }
  names.noteRemoved(resolved);
  return true;
}

namespace {
// 1 when the file at `path` is as it was opened, 0 when it is not, -1 when
// it cannot be told (gone).
int stillAsOpened(const char* path, uint64_t size, const struct timespec& modified) {
  struct stat st;
  if (os::stat(path, &st) != 0) return -1;
  return uint64_t(st.st_size) == size && st.st_mtim.tv_sec == modified.tv_sec &&
         st.st_mtim.tv_nsec == modified.tv_nsec;
}
}  // namespace

Store::LogRemoval Store::removeLogIfUnchanged(const char* path, uint64_t size, const struct timespec& modified) {
  std::string resolved = names.resolve(path);
  releaseFile(resolved);
  if (resolved.empty()) return LogRemoval::NotRemoved;
  if (!journal.logOpen || journal.path.empty()) {
    int same = stillAsOpened(resolved.c_str(), size, modified);
    if (same == 0) return LogRemoval::Changed;
    if (same < 0 || os::remove(resolved.c_str()) != 0) return LogRemoval::NotRemoved;
    names.noteRemoved(resolved);
    return LogRemoval::Removed;
  }
  std::string aside = besideName(resolved, "gone", journal.setAside);
  if (!recordSetAside(journal, resolved, aside) || os::rename(resolved.c_str(), aside.c_str(), faults::Remove) != 0)
    return LogRemoval::NotRemoved;
  // One that cannot be told goes as it always did.
  if (stillAsOpened(aside.c_str(), size, modified) != 0) {
    names.noteRemoved(resolved);
    return LogRemoval::Removed;
  }
  // Not to go when the cut is recorded; the journal says it came back, so
  // that a run stopped here puts it back all the same.
  journal.removeAtEnd.pop_back();
  if (!recordRename(journal, aside, resolved) || os::rename(aside.c_str(), resolved.c_str()) != 0)
    return LogRemoval::NotPutBack;
  return LogRemoval::Changed;
}

bool Store::beforeProgramChanges(const std::string& resolved, const std::string& bytes, uint64_t size) {
  if (!journal.logOpen || journal.path.empty()) return true;
  struct stat st;
  if (os::stat(resolved.c_str(), &st, faults::Journal) != 0) return errno == ENOENT && recordNew(journal, resolved);
  std::string copy = besideName(resolved, "copy", journal.setAside);
  if (!recordCopyBegun(journal, copy)) return false;
  if (!copyWhole(resolved, copy, bytes, uint64_t(st.st_size) == size ? size : uint64_t(-1))) {
    errorLine("cannot copy %s to %s: %s; it is not given to the archiver", resolved.c_str(), copy.c_str(),
              std::strerror(errno));
    return false;
  }
  return recordCopyMade(journal, copy, resolved);
}

bool Store::beginReplace(const std::string& resolved, Replacement& r) {
  r = Replacement{};
  r.path = resolved;
  r.temporary = besideName(resolved, "new", journal.setAside);
  if (!journal.logOpen || journal.path.empty()) return true;
  auto& saved = journal.savedBeforeLog;
  if (std::find(saved.begin(), saved.end(), resolved) != saved.end()) return recordCopyBegun(journal, r.temporary);
  struct stat st;
  if (os::lstat(resolved.c_str(), &st) != 0) {
    if (errno != ENOENT || !recordNew(journal, resolved)) return false;
  } else {
    std::string copy = besideName(resolved, "copy", journal.setAside);
    // A link costs no copy of an archive that grows all day; a file
    // system without links gets a copy.
    if (!recordCopyBegun(journal, copy) ||
        (os::link(resolved.c_str(), copy.c_str()) != 0 && !copyWhole(resolved, copy, {}, uint64_t(-1))) ||
        !recordCopyMade(journal, copy, resolved))
      return false;
  }
  saved.push_back(resolved);
  return recordCopyBegun(journal, r.temporary);
}

void Store::endReplace(Replacement& r) {
  if (r.renamed && !r.existed) names.noteCreated(r.path);
  else os::remove(r.temporary.c_str());
}

bool Store::fileExists(const char* path) {
  bool found = false;
  std::string resolved = names.resolve(path, &found);
  if (found) return true;
  // Asked for certain: a name made behind the listing's back must not be
  // replaced by a rename.
  struct stat st;
  return !resolved.empty() && os::lstat(resolved.c_str(), &st) == 0;
}

bool Store::renameFile(const char* from, const char* to) {
  if (fileExists(to)) {
    errno = EEXIST;
    return false;
  }
  std::string src = names.resolve(from);
  std::string dst = names.resolve(to);
  releaseFile(src);
  if (src.empty() || dst.empty() || !recordRename(journal, src, dst) || os::rename(src.c_str(), dst.c_str()) != 0) return false;
  names.noteRemoved(src);
  names.noteCreated(dst);
  return true;
}

FileDigest Store::fileDigest(const char* path, std::string* bytes, size_t limit) {
  FileDigest digest;
  if (bytes) bytes->clear();
  std::string resolved = names.resolve(path);
  struct stat st;
  if (resolved.empty() || os::lstat(resolved.c_str(), &st) != 0) return digest;
  digest.state = FileDigest::Unreadable;
  int fd = os::open(resolved.c_str(), O_RDONLY);
  if (fd < 0) return digest;
  uint64_t hash = 14695981039346656037ull;
  char buf[16384];
  ssize_t n;
  while ((n = os::read(fd, buf, sizeof buf)) > 0) {
    if (bytes && bytes->size() < limit) bytes->append(buf, std::min(size_t(n), limit - bytes->size()));
    digest.size += uint64_t(n);
    for (ssize_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(buf[i])) * 1099511628211ull;
  }
  os::close(fd);
  if (n < 0) return digest;
  digest.hash = hash;
  digest.state = FileDigest::Read;
  return digest;
}
