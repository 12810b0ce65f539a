// Guards the user's files: DIR is replaced only when an export made it, and
// an old export is removed only as far as it holds plain files and
// directories, never through a link.
#include "export/export_dir.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

#include "platform/listing.h"
#include "platform/os_calls.h"
#include "store/plain_paths.h"

namespace {
std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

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

void splitPath(const std::string& path, std::string& parent, std::string& name) {
  size_t slash = path.find_last_of('/');
  parent = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
}
}  // namespace

bool checkExportDir(const char* dir, const std::string& start, ExportDir& where, std::string& why) {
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
    std::set<std::string> made;
    bool marked = !entries.empty() && readMark(path, made);
    std::string foreign;
    if (!entries.empty() && (!marked || !onlyMade(path, "", made, foreign))) {
      if (foreign.empty()) foreign = entries.front().name;
      why = path + " holds " + foreign + ", which no export wrote; give an empty or a new directory";
      return false;
    }
  } else {
    // "../out" is told by its real place.
    std::string parent, name;
    splitPath(path, parent, name);
    std::string realParent = realPath(parent.c_str());
    if (!realParent.empty()) path = (realParent == "/" ? "" : realParent) + "/" + name;
  }
  where.target = path;
  return true;
}

bool beginExportDir(ExportDir& where, std::string& why) {
  std::string parent, name;
  splitPath(where.target, parent, name);
  where.building = parent + "/." + name + ".new-" + std::to_string(os::processId());
  if (makePlainDirectory(where.building.c_str())) return true;
  why = reason("cannot make " + where.building);
  where.building.clear();
  return false;
}

bool swapExportDir(ExportDir& where, std::string& why) {
  std::string parent, name;
  splitPath(where.target, parent, name);
  std::string old = parent + "/." + name + ".old-" + std::to_string(os::processId());
  if (where.targetExists && !renamePlain(where.target.c_str(), old.c_str())) {
    why = reason("cannot move the old export " + where.target);
    return false;
  }
  if (!renamePlain(where.building.c_str(), where.target.c_str())) {
    why = reason("cannot move the new export to " + where.target);
    if (where.targetExists) renamePlain(old.c_str(), where.target.c_str());
    return false;
  }
  where.building.clear();
  if (where.targetExists && !removeTree(old)) why = reason("the old export is left in " + old);
  return true;
}

void abandonExportDir(ExportDir& where) {
  if (!where.building.empty()) removeTree(where.building);
  where.building.clear();
}
