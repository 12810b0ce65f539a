// Guards the user's files: DIR is replaced, and an old export or a stopped
// one's leftovers removed, only as far as they hold what an export writes,
// never through a link, so a mistyped DIR costs nothing but a refusal.
#include "export/replaced_dir.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "platform/listing.h"
#include "platform/os_calls.h"
#include "store/plain_paths.h"
#include "store/site_mark.h"

namespace {
bool endsWith(const std::string& s, const char* end) {
  size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// What the site's export writes: the mark, pages, the stylesheet and
// scripts, all regular files in its top directory.
bool writtenBySite(const DirEntry& e) {
  if (e.link || e.kind != DirEntry::File) return false;
  return e.name == kSiteMark || endsWith(e.name, ".html") || endsWith(e.name, ".js") || endsWith(e.name, ".css");
}

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Removes a site directory that holds only files an export wrote.
bool removeSite(const std::string& dir) {
  std::vector<DirEntry> entries;
  if (!listDirectory(dir.c_str(), entries)) return false;
  bool all = true;
  for (const DirEntry& e : entries) {
    if (!writtenBySite(e)) {
      all = false;
      continue;
    }
    if (!removePlainFile((dir + "/" + e.name).c_str())) all = false;
  }
  return all && removeEmptyDirectory(dir.c_str());
}

// Removes a tree an export wrote; what is no plain file or directory stays,
// and so does the directory that holds it.
bool removeTree(const std::string& dir) {
  std::vector<DirEntry> entries;
  if (!listDirectory(dir.c_str(), entries)) return false;
  bool all = true;
  for (const DirEntry& e : entries) {
    std::string path = dir + "/" + e.name;
    if (e.link) all = false;
    else if (e.kind == DirEntry::Directory) all = removeTree(path) && all;
    else if (e.kind == DirEntry::File) all = removePlainFile(path.c_str()) && all;
    else all = false;
  }
  return all && removeEmptyDirectory(dir.c_str());
}

// The paths an export's mark lists; false when DIR has no mark.
bool readMark(const std::string& dir, std::set<std::string>& made) {
  int fd = os::open((dir + "/" + kExportMark).c_str(), O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return false;
  std::string text;
  char buf[65536];
  ssize_t n;
  while ((n = os::read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
  os::close(fd);
  if (n < 0) return false;
  size_t at = text.find('\n');
  if (at == std::string::npos) return false;
  for (size_t next; (next = text.find('\n', ++at)) != std::string::npos; at = next) made.insert(text.substr(at, next - at));
  return true;
}

// True when everything below `dir` is a plain file or directory the mark
// lists; else `foreign` names the first thing that is not.
bool onlyMade(const std::string& dir, const std::string& rel, const std::set<std::string>& made, std::string& foreign) {
  std::vector<DirEntry> entries;
  if (!listDirectory((dir + (rel.empty() ? "" : "/" + rel)).c_str(), entries)) return false;
  for (const DirEntry& e : entries) {
    std::string path = rel.empty() ? e.name : rel + "/" + e.name;
    bool ours = !e.link && (path == kExportMark || made.count(path)) &&
                (e.kind == DirEntry::File || (e.kind == DirEntry::Directory && onlyMade(dir, path, made, foreign)));
    if (!ours) {
      if (foreign.empty()) foreign = path;
      return false;
    }
  }
  return true;
}

// True when the directory `path`, listed as `entries`, holds only what an
// export of this kind wrote; else `foreign` names the first thing that is
// not.
bool holdsOnlyExport(DirOwner owner, const std::string& path, const std::vector<DirEntry>& entries,
                     std::string& foreign) {
  if (entries.empty()) return true;
  if (owner == DirOwner::Site) {
    bool marked = false;
    for (const DirEntry& e : entries) marked = marked || e.name == kSiteMark;
    for (const DirEntry& e : entries) {
      if (!marked || !writtenBySite(e)) {
        foreign = e.name;
        return false;
      }
    }
    return true;
  }
  std::set<std::string> made;
  if (readMark(path, made) && onlyMade(path, "", made, foreign)) return true;
  if (foreign.empty()) foreign = entries.front().name;
  return false;
}

bool removeExport(DirOwner owner, const std::string& dir) {
  return owner == DirOwner::Site ? removeSite(dir) : removeTree(dir);
}

// The PID of a building or old directory of the export `name`
// (".NAME.new-PID", ".NAME.old-PID"), or 0 when `entry` is neither.
long leftoverPid(const std::string& entry, const std::string& name) {
  std::string front = "." + name + ".";
  if (entry.compare(0, front.size(), front) != 0) return 0;
  std::string tail = entry.substr(front.size());
  if (tail.compare(0, 4, "new-") != 0 && tail.compare(0, 4, "old-") != 0) return 0;
  tail.erase(0, 4);
  if (tail.empty() || tail.size() > 18 || tail.find_first_not_of("0123456789") != std::string::npos) return 0;
  return std::stol(tail);
}

// An export that was stopped leaves its directories beside DIR; those of a
// process that is gone are removed, when they hold only what it wrote.
void removeLeftovers(DirOwner owner, const std::string& parent, const std::string& name) {
  std::vector<DirEntry> entries;
  if (!listDirectory(parent.c_str(), entries)) return;
  for (const DirEntry& e : entries) {
    long pid = leftoverPid(e.name, name);
    if (pid == 0 || e.link || e.kind != DirEntry::Directory || os::processExists(pid)) continue;
    std::string path = (parent == "/" ? "" : parent) + "/" + e.name;
    std::vector<DirEntry> inside;
    std::string foreign;
    // A site's leftover goes file by file; a tree only when its mark lists all of it.
    if (owner == DirOwner::Site ||
        (listDirectory(path.c_str(), inside) && holdsOnlyExport(owner, path, inside, foreign)))
      removeExport(owner, path);
  }
}

void splitPath(const std::string& path, std::string& parent, std::string& name) {
  size_t slash = path.find_last_of('/');
  parent = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
}
}  // namespace

bool checkReplacedDir(const char* dir, const std::string& start, ReplacedDir& where, std::string& why) {
  std::string path = dir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) {
    why = "no directory named";
    return false;
  }
  if (path[0] != '/') path = (start == "/" ? "" : start) + "/" + path;
  std::string real = realPath(path.c_str());
  where.targetExists = !real.empty();
  // A link to a directory: the export replaces the directory it leads to.
  if (where.targetExists) path = real;
  if (path == "/" || start == path || start.compare(0, path.size() + 1, path + "/") == 0) {
    why = path + " holds the collection itself";
    return false;
  }
  if (where.targetExists) {
    DirEntry entry;
    if (!statEntry(path.c_str(), entry) || entry.kind != DirEntry::Directory) {
      why = path + " is not a directory";
      return false;
    }
    std::vector<DirEntry> entries;
    if (!listDirectory(path.c_str(), entries)) {
      why = reason("cannot read " + path);
      return false;
    }
    std::string foreign;
    if (!holdsOnlyExport(where.owner, path, entries, foreign)) {
      why = path + " holds " + foreign + ", which no export wrote; give an empty or a new directory";
      return false;
    }
  } else {
    // "../site" is told by its real place.
    std::string parent, name;
    splitPath(path, parent, name);
    std::string realParent = realPath(parent.c_str());
    if (!realParent.empty()) path = (realParent == "/" ? "" : realParent) + "/" + name;
  }
  where.target = path;
  return true;
}

bool beginReplacedDir(ReplacedDir& where, std::string& why) {
  std::string parent, name;
  splitPath(where.target, parent, name);
  removeLeftovers(where.owner, parent, name);
  where.building = parent + "/." + name + ".new-" + std::to_string(os::processId());
  if (makePlainDirectory(where.building.c_str())) return true;
  why = reason("cannot make " + where.building);
  where.building.clear();
  return false;
}

bool swapReplacedDir(ReplacedDir& where, std::string& why) {
  std::string parent, name;
  splitPath(where.target, parent, name);
  std::string old = parent + "/." + name + ".old-" + std::to_string(os::processId());
  if (where.targetExists && !renamePlain(where.target.c_str(), old.c_str())) {
    why = reason(std::string("cannot move the old ") + where.noun + " " + where.target);
    return false;
  }
  if (!renamePlain(where.building.c_str(), where.target.c_str())) {
    why = reason(std::string("cannot move the new ") + where.noun + " to " + where.target);
    if (where.targetExists) renamePlain(old.c_str(), where.target.c_str());
    return false;
  }
  where.building.clear();
  if (where.targetExists && !removeExport(where.owner, old))
    why = reason(std::string("the old ") + where.noun + " is left in " + old);
  return true;
}

void abandonReplacedDir(ReplacedDir& where) {
  if (!where.building.empty()) removeExport(where.owner, where.building);
  where.building.clear();
}
