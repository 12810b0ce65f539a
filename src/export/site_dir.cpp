// Guards the user's files: DIR is replaced, and an old site removed, only as
// far as it holds what an export writes, so a mistyped DIR costs nothing
// but a refusal.
#include "export/site_dir.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "export/assets.h"
#include "platform/listing.h"
#include "platform/os_calls.h"
#include "store/plain_paths.h"

namespace {
bool endsWith(const std::string& s, const char* end) {
  size_t n = std::strlen(end);
  return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// What an export writes: the mark, pages, the stylesheet and scripts, all
// regular files in the site's top directory.
bool writtenByExport(const DirEntry& e) {
  // Links are refused whatever their name, so removal and the check of the target accept regular
  // files only.
  if (e.link || e.kind != DirEntry::File) return false;
  return e.name == kSiteMark || endsWith(e.name, ".html") || endsWith(e.name, ".js") || endsWith(e.name, ".css");
}

std::string reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Removes a site directory that holds only files an export wrote.
bool removeSite(const std::string& dir) {
  std::vector<DirEntry> entries;
  if (!listDirectory(dir.c_str(), entries)) return false;
  // A foreign entry or a failed removal does not stop the loop: the rest still goes, and the
  // directory itself stays.
  bool all = true;
  for (const DirEntry& e : entries) {
    if (!writtenByExport(e)) {
      all = false;
      continue;
    }
    if (!removePlainFile((dir + "/" + e.name).c_str())) all = false;
  }
  return all && removeEmptyDirectory(dir.c_str());
}

// The PID of a building or old directory of the site `name`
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

// An export that was stopped leaves its directories beside the site; those
// of a process that is gone are removed, as far as an export wrote them.
void removeLeftovers(const std::string& parent, const std::string& name) {
  std::vector<DirEntry> entries;
  if (!listDirectory(parent.c_str(), entries)) return;
  for (const DirEntry& e : entries) {
    long pid = leftoverPid(e.name, name);
    if (pid == 0 || e.link || e.kind != DirEntry::Directory || os::processExists(pid)) continue;
    removeSite((parent == "/" ? "" : parent) + "/" + e.name);
  }
}

void splitPath(const std::string& path, std::string& parent, std::string& name) {
  size_t slash = path.find_last_of('/');
  // The path must be absolute: "/srv/site" splits into "/srv" and "site", "/site" into "/" and
  // "site".
  parent = slash == 0 ? "/" : path.substr(0, slash);
  name = path.substr(slash + 1);
}
}  // namespace

bool prepareSiteDir(const char* dir, const std::string& start, SiteDir& site, std::string& why) {
  std::string path = dir;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty()) {
    why = "no directory named";
    return false;
  }
  if (path[0] != '/') path = (start == "/" ? "" : start) + "/" + path;
  std::string real = realPath(path.c_str());
  DirEntry entry;
  site.targetExists = !real.empty();
  // A link to a directory: the site replaces the directory it leads to.
  if (site.targetExists) path = real;
  if (path == "/" || start == path || start.compare(0, path.size() + 1, path + "/") == 0) {
    why = path + " holds the collection itself";
    return false;
  }
  if (site.targetExists) {
    if (!statEntry(path.c_str(), entry) || entry.kind != DirEntry::Directory) {
      why = path + " is not a directory";
      return false;
    }
    std::vector<DirEntry> entries;
    if (!listDirectory(path.c_str(), entries)) {
      why = reason("cannot read " + path);
      return false;
    }
    bool marked = false;
    for (const DirEntry& e : entries) marked = marked || e.name == kSiteMark;
    for (const DirEntry& e : entries) {
      if (!marked || !writtenByExport(e)) {
        why = path + " holds " + e.name + ", which no export wrote; give an empty or a new directory";
        return false;
      }
    }
  }
  std::string parent, name;
  splitPath(path, parent, name);
  if (!site.targetExists) {
    // "../site" is told by its real place.
    std::string realParent = realPath(parent.c_str());
    if (!realParent.empty()) {
      parent = realParent;
      path = (parent == "/" ? "" : parent) + "/" + name;
    }
  }
  site.target = path;
  removeLeftovers(parent, name);
  site.building = parent + "/." + name + ".new-" + std::to_string(os::processId());
  if (!makePlainDirectory(site.building.c_str())) {
    why = reason("cannot make " + site.building);
    site.building.clear();
    return false;
  }
  return true;
}

bool swapSiteDir(SiteDir& site, std::string& why) {
  std::string parent, name;
  splitPath(site.target, parent, name);
  std::string old = parent + "/." + name + ".old-" + std::to_string(os::processId());
  if (site.targetExists && !renamePlain(site.target.c_str(), old.c_str())) {
    why = reason("cannot move the old site " + site.target);
    return false;
  }
  if (!renamePlain(site.building.c_str(), site.target.c_str())) {
    why = reason("cannot move the new site to " + site.target);
    if (site.targetExists) renamePlain(old.c_str(), site.target.c_str());
    return false;
  }
  site.building.clear();
  if (site.targetExists && !removeSite(old)) why = reason("the old site is left in " + old);
  return true;
}

void abandonSiteDir(SiteDir& site) {
  if (!site.building.empty()) removeSite(site.building);
  site.building.clear();
}
