// The journal's writer, reader and undo. An entry goes to the system in one
// write before the change it announces, so that a process ended at any
// moment leaves every change it made announced.
#include "store/journal.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <charconv>
#include <cerrno>
#include <cstring>
#include <set>

#include "platform/os_calls.h"
#include "platform/screen.h"

namespace {
constexpr char kHeading[] = "snipwell journal ";

bool fail(Journal& j, int error) {
  if (j.error == 0) {
    j.error = error;
    errorLine("cannot write %s: %s; the run ends, since what it changes could not be undone", j.path.c_str(),
              std::strerror(error));
  }
  errno = j.error;
  return false;
}

// The ledger's size now; 0 when it is missing or cannot be told.
uint64_t ledgerSize(const Journal& j) {
  struct stat st;
  return os::stat(j.ledgerPath.c_str(), &st, faults::Journal) == 0 ? uint64_t(st.st_size) : 0;
}

bool exists(const std::string& path, struct stat* st = nullptr) {
  struct stat own;
  return os::stat(path.c_str(), st ? st : &own, faults::Journal) == 0;
}

// The held entries, then the entry just made, in one write; the file is
// made, headed by the ledger's size, at the log's first.
bool writeEntries(Journal& j) {
  std::string& out = j.pending.empty() ? j.entry : j.pending.append(j.entry);
  if (j.fd < 0) {
    char size[24];
    char* end = std::to_chars(size, size + sizeof size - 1, ledgerSize(j)).ptr;
    *end++ = '\n';
    out.insert(0, std::string(kHeading) + std::string(size, end));
    j.fd = os::open(j.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND, 0666, faults::Journal);
    if (j.fd < 0) return fail(j, errno);
  }
  ssize_t n = os::write(j.fd, out.data(), out.size(), faults::Journal);
  if (n != ssize_t(out.size())) return fail(j, n < 0 ? errno : ENOSPC);
  j.pending.clear();
  j.entry.clear();
  ++j.writes;
  return true;
}

bool record(Journal& j, char kind, uint64_t size, const std::string& path, const std::string& other = {},
            bool hold = false) {
  if (!j.logOpen || j.path.empty()) return true;
  if (j.error != 0) {
    errno = j.error;
    return false;
  }
  // Formatted by hand, in place: a reader of many boards makes an entry
  // per note.
  std::string& e = hold ? j.pending : j.entry;
  if (!hold) e.clear();
  size_t from = e.size();
  e.resize(from + 4 * 21 + path.size() + other.size());
  char* at = e.data() + from;
  *at++ = kind;
  *at++ = ' ';
  for (uint64_t value : {size, uint64_t(path.size()), uint64_t(other.size())}) {
    at = std::to_chars(at, at + 20, value).ptr;
    *at++ = ' ';
  }
  std::memcpy(at, path.data(), path.size());
  at += path.size();
  std::memcpy(at, other.data(), other.size());
  at += other.size();
  *at++ = '\n';
  e.resize(size_t(at - e.data()));
  return hold || writeEntries(j);
}

bool number(const char*& p, const char* end, uint64_t& value) {
  const char* start = p;
  value = 0;
  for (; p < end && *p >= '0' && *p <= '9' && p - start < 19; ++p) value = value * 10 + uint64_t(*p - '0');
  if (p == start || p == end || *p != ' ') return false;
  ++p;
  return true;
}
}  // namespace

void placeJournal(Journal& j, const std::string& startDirectory, const char* ledgerName) {
  std::string dir = startDirectory;
  if (dir.empty() || dir.back() != '/') dir += '/';
  j.path = dir + kJournalName;
  j.ledgerPath = dir + ledgerName;
}

void beginLogJournal(Journal& j) {
  j.logOpen = true;
  j.savedBeforeLog.clear();
  ++j.logSerial;
}

bool recordAppend(Journal& j, const std::string& path, uint64_t sizeBefore) {
  return record(j, 'A', sizeBefore, path, {}, true);
}

bool flushJournal(Journal& j) {
  if (j.pending.empty()) return true;
  if (j.error != 0) {
    errno = j.error;
    return false;
  }
  j.entry.clear();
  return writeEntries(j);
}
bool recordNew(Journal& j, const std::string& path) { return record(j, 'N', 0, path); }
bool recordFound(Journal& j, const std::string& path, uint64_t size) { return record(j, 'K', size, path); }
bool recordRename(Journal& j, const std::string& from, const std::string& to) { return record(j, 'R', 0, from, to); }

bool recordSetAside(Journal& j, const std::string& path, const std::string& aside) {
  if (!record(j, 'R', 0, path, aside) || !record(j, 'G', 0, aside)) return false;
  j.removeAtEnd.push_back(aside);
  return true;
}

bool recordCopyBegun(Journal& j, const std::string& copy) {
  if (!record(j, 'T', 0, copy)) return false;
  j.removeAtEnd.push_back(copy);
  return true;
}

bool recordCopyMade(Journal& j, const std::string& copy, const std::string& of) { return record(j, 'C', 0, copy, of); }

void endLogJournal(Journal& j) {
  // Held entries announce files that were never written to.
  j.pending.clear();
  j.logOpen = false;
  j.savedBeforeLog.clear();
  if (j.fd < 0) return;
  os::close(j.fd, faults::Journal);
  j.fd = -1;
  bool left = false;
  for (const std::string& path : j.removeAtEnd)
    if (os::remove(path.c_str(), faults::Journal) != 0 && errno != ENOENT) {
      errorLine("cannot remove %s: %s; the next run tries again", path.c_str(), std::strerror(errno));
      left = true;
    }
  j.removeAtEnd.clear();
  // Kept while a file set aside is left: the next run finds the cut
  // recorded, and removes what is left.
  if (!left && os::remove(j.path.c_str(), faults::Journal) != 0 && errno != ENOENT)
    errorLine("cannot remove %s: %s; the next run undoes this log's cut and cuts it again", j.path.c_str(),
              std::strerror(errno));
}

void closeJournal(Journal& j) {
  j.pending.clear();
  j.savedBeforeLog.clear();
  j.logOpen = false;
  j.removeAtEnd.clear();
  if (j.fd >= 0) os::close(j.fd, faults::Journal);
  j.fd = -1;
}

bool parseJournal(const std::string& text, JournalText& out) {
  out = JournalText{};
  size_t heading = sizeof kHeading - 1;
  if (text.compare(0, heading, kHeading) != 0) return false;
  const char* p = text.data() + heading;
  const char* end = text.data() + text.size();
  const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
  if (!nl) return false;
  uint64_t value = 0;
  for (const char* q = p; q < nl; ++q) {
    if (*q < '0' || *q > '9') return false;
    value = value * 10 + uint64_t(*q - '0');
  }
  out.ledgerSize = value;
  for (p = nl + 1; p + 2 <= end;) {
    JournalEntry e;
    e.kind = *p;
    p += 2;
    uint64_t len1 = 0, len2 = 0;
    if (p > end || !number(p, end, e.size) || !number(p, end, len1) || !number(p, end, len2)) break;
    if (uint64_t(end - p) < len1 + len2 + 1 || p[len1 + len2] != '\n') break;
    e.path.assign(p, len1);
    e.other.assign(p + len1, len2);
    p += len1 + len2 + 1;
    out.entries.push_back(std::move(e));
  }
  return true;
}

Undone undoStoppedRun(Journal& j) {
  Undone undone;
  std::string text;
  int fd = os::open(j.path.c_str(), O_RDONLY, 0, faults::Journal);
  if (fd < 0) {
    if (errno != ENOENT) {
      undone.found = true;
      ++undone.failures;
      errorLine("cannot read %s: %s", j.path.c_str(), std::strerror(errno));
    }
    return undone;
  }
  undone.found = true;
  char buf[16384];
  ssize_t n;
  while ((n = os::read(fd, buf, sizeof buf, faults::Journal)) > 0) text.append(buf, size_t(n));
  os::close(fd, faults::Journal);
  JournalText journal;
  if (n < 0) {
    ++undone.failures;
    errorLine("cannot read %s: %s", j.path.c_str(), std::strerror(errno));
    return undone;
  }
  // A journal cut short before its first line announced no change.
  if (!parseJournal(text, journal) && text.find('\n') != std::string::npos) {
    ++undone.failures;
    errorLine("%s is not a journal this program wrote; it is left as it is", j.path.c_str());
    return undone;
  }
  auto failed = [&](const char* what, const std::string& path) {
    ++undone.failures;
    errorLine("cannot %s %s: %s", what, path.c_str(), std::strerror(errno));
  };
  std::set<std::string> putBack;
  undone.recorded = ledgerSize(j) > journal.ledgerSize;
  // Each change undone is marked in the journal ("U index"), so that a run
  // stopped while it undoes goes on from there: a step repeated is one
  // stopped just after it was made, which finds its work done.
  std::set<uint64_t> done;
  for (const JournalEntry& e : journal.entries)
    if (e.kind == 'U') done.insert(e.size);
  // A file said made that was there after all (K): the N before it is void.
  for (size_t i = 0; i < journal.entries.size(); ++i)
    if (journal.entries[i].kind == 'K')
      for (size_t n = i; n-- > 0;)
        if (journal.entries[n].kind == 'N' && journal.entries[n].path == journal.entries[i].path) {
          done.insert(n);
          break;
        }
  int marks = os::open(j.path.c_str(), O_WRONLY | O_APPEND, 0, faults::Journal);
  auto mark = [&](uint64_t index) {
    char line[32];
    char* at = line;
    *at++ = 'U';
    *at++ = ' ';
    at = std::to_chars(at, at + 20, index).ptr;
    std::memcpy(at, " 0 0 \n", 6);
    at += 6;
    if (marks >= 0) os::write(marks, line, size_t(at - line), faults::Journal);
  };
  for (auto e = journal.entries.rbegin(); e != journal.entries.rend(); ++e) {
    uint64_t index = uint64_t(journal.entries.rend() - e - 1);
    if (e->kind == 'U' || done.count(index)) continue;
    struct stat st;
    int failures = undone.failures;
    // The cut recorded ('F'): only the removals that waited for it are left.
    char step = undone.recorded ? (e->kind == 'G' || e->kind == 'T' ? 'F' : 0) : e->kind;
    switch (step) {
      case 'F':
        if (exists(e->path) && os::remove(e->path.c_str()) != 0) failed("remove", e->path);
        break;
      case 'K':
      case 'A':
        if (exists(e->path, &st) && uint64_t(st.st_size) > e->size) {
          if (os::truncate(e->path.c_str(), off_t(e->size)) != 0) failed("truncate", e->path);
          else putBack.insert(e->path);
        }
        break;
      case 'N':
        if (exists(e->path)) {
          if (os::remove(e->path.c_str()) != 0) failed("remove", e->path);
          else putBack.insert(e->path);
        }
        break;
      case 'R':
        if (!exists(e->path) && exists(e->other)) {
          if (os::rename(e->other.c_str(), e->path.c_str()) != 0) failed("rename back", e->other);
          else putBack.insert(e->path);
        }
        break;
      case 'T':
        if (exists(e->path) && os::remove(e->path.c_str()) != 0) failed("remove", e->path);
        break;
      case 'C':
        if (exists(e->path)) {
          if (os::rename(e->path.c_str(), e->other.c_str()) != 0) failed("put back", e->other);
          else putBack.insert(e->other);
        }
        break;
      default:
        break;
    }
    // A step that failed is tried again by the next run.
    if (undone.failures == failures) mark(index);
  }
  if (marks >= 0) os::close(marks, faults::Journal);
  undone.filesPutBack = int(putBack.size());
  // Kept for the next run to try again when anything could not be undone.
  if (undone.failures == 0 && os::remove(j.path.c_str(), faults::Journal) != 0 && errno != ENOENT)
    failed("remove", j.path);
  return undone;
}
