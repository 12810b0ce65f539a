/*
 * Finds the name on disk that a path means when case is ignored. resolvePath walks the path part
 * by part and looks in a cached listing only for a part that does not exist as written. The cache
 * is keyed by absolute directory, and whoever creates or removes a file must report it through
 * noteCreated or noteRemoved, or later lookups go by an outdated list.
 */
#include "platform/names.h"

#include <sys/stat.h>

#include <map>
#include <vector>

#include "platform/directory.h"
#include "platform/os_calls.h"
#include "text/sjis.h"

namespace {
// Listings of the directories in which a name was not found as written, so
// that a board of hundreds of new notes lists its directory once per run.
std::map<std::string, std::vector<std::string>> listings;

char fold(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Relative paths below are relative to the process's own directory, the
// start directory.
std::string absoluteDir(const std::string& dir) {
  if (!dir.empty() && dir[0] == '/') return dir;
  std::string cwd = startDirectory();
  if (dir.empty() || dir == ".") return cwd;
  if (cwd.empty() || cwd.back() != '/') cwd += '/';
  return cwd + dir;
}

std::vector<std::string>& listingOf(const std::string& dir) {
  // The absolute key lets "ABC" and the start directory's full path plus "/ABC" share one listing.
  std::string key = absoluteDir(dir);
  auto it = listings.find(key);
  if (it != listings.end()) return it->second;
  // A directory that cannot be opened is kept as an empty listing, and is not tried again until
  // forgetListings.
  std::vector<std::string>& names = listings[key];
  if (os::Dir* d = os::openDir(dir.empty() ? "." : dir.c_str())) {
    while (const char* name = os::nextEntry(d)) names.emplace_back(name);
    os::closeDir(d);
  }
  return names;
}

bool exists(const std::string& path) {
  struct stat st;
  return os::lstat(path.c_str(), &st) == 0;
}

void splitLast(const std::string& path, std::string& dir, std::string& name) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = path;
  } else {
    // The root keeps its slash: "/a.log" gives "/" and "a.log", while "ABC/a.log" gives "ABC" and
    // "a.log".
    dir = path.substr(0, slash == 0 ? 1 : slash);
    name = path.substr(slash + 1);
  }
}
}  // namespace

bool sameNameFolded(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (fold(*a) != fold(*b)) return false;
    // The second byte of a double-byte character is never a letter: "ア"
    // (83 41) and "ヂ" (83 61) are two names.
    if (isLeadByte(static_cast<unsigned char>(*a))) {
      // The lead bytes are equal by now, so both sides step to the second byte, which must match
      // exactly. When both names end right after the lead byte they are equal, and the return
      // keeps the loop from stepping past the terminator.
      ++a, ++b;
      if (*a != *b) return false;
      if (!*a) return true;
    }
  }
  return *a == *b;
}

std::string joinCurrent(const char* path) {
  const std::string& cwd = currentDirectory();
  if (path[0] == '/' || path[0] == '\0' || cwd == startDirectory()) return path;
  std::string out = cwd;
  if (out.back() != '/') out += '/';
  return out += path;
}

std::string resolvePath(const char* path) {
  std::string whole = joinCurrent(path);
  // A name that exists as written wins over one that differs in case, and needs no listing.
  if (whole.empty() || exists(whole)) return whole;
  std::string out;
  size_t pos = 0;
  if (whole[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool found = true;  // once a component is missing, nothing below it exists
  // With "ABC" on disk, "abc/new.log" first fails as "abc", finds "ABC" in the listing, and goes
  // on as "ABC/new.log". The bound is inclusive so that a trailing slash gives one last empty part
  // and is kept.
  while (pos <= whole.size()) {
    size_t end = whole.find('/', pos);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(pos, end - pos);
    std::string candidate = out.empty() || out.back() == '/' ? out + part : out + '/' + part;
    if (found && !part.empty() && part != "." && part != ".." && !exists(candidate)) {
      std::string dir = out;
      // Without its last slash the directory has the same key that splitLast leads to in
      // noteCreated and noteRemoved.
      if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      found = false;
      for (const std::string& entry : listingOf(dir)) {
        // Where several entries differ only in case, the first one listed is taken.
        if (sameNameFolded(entry.c_str(), part.c_str())) {
          candidate = out.empty() || out.back() == '/' ? out + entry : out + '/' + entry;
          found = true;
          break;
        }
      }
    }
    out = candidate;
    if (end == whole.size()) break;
    pos = end + 1;
  }
  return out;
}

void noteCreated(const std::string& resolved) {
  std::string dir, name;
  splitLast(resolved, dir, name);
  auto it = listings.find(absoluteDir(dir));
  // A directory not listed yet needs no note: its first listing will read the new name from the
  // disk.
  if (it != listings.end()) it->second.push_back(name);
}

void noteRemoved(const std::string& resolved) {
  std::string dir, name;
  splitLast(resolved, dir, name);
  auto it = listings.find(absoluteDir(dir));
  if (it == listings.end()) return;
  std::vector<std::string>& names = it->second;
  for (size_t i = 0; i < names.size(); ++i) {
    // Compared byte for byte, so that removing "a.log" leaves an entry "A.LOG" in the list.
    if (names[i] == name) {
      names.erase(names.begin() + long(i));
      return;
    }
  }
}

void forgetListings() { listings.clear(); }
