// The log search: the files a pattern names, matched with DOS wildcards,
// its directory part resolved without case through the store.
#include "store/dir_search.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "platform/os_calls.h"
#include "store/store.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {

// Which bytes of `text` are the second byte of a double-byte character.
std::vector<bool> trailBytes(const char* text) {
  std::vector<bool> trail;
  bool afterLead = false;
  for (; *text; ++text) {
    trail.push_back(afterLead);
    // A trail byte can itself lie in the lead range, so a byte counts as a lead only when the one
    // before it was not; in 0x83 0x83 the second is a trail.
    afterLead = !afterLead && isLeadByte(static_cast<unsigned char>(*text));
  }
  return trail;
}
}  // namespace

bool matchesWildcard(const char* pattern, const char* name) {
  // The general match would demand a dot, so that a name such as README would be missed.
  if (std::strcmp(pattern, "*.*") == 0) return true;
  // Letters fold as MS-DOS folds them: never a second byte.
  const std::vector<bool> patternTrails = trailBytes(pattern), nameTrails = trailBytes(name);
  const char* const patternStart = pattern;
  const char* const nameStart = name;
  auto same = [&](const char* p, const char* n) {
    // A Shift-JIS trail byte may have the value of an ASCII letter; folding it would make two
    // different characters equal.
    if (patternTrails[size_t(p - patternStart)] || nameTrails[size_t(n - nameStart)]) return *p == *n;
    return upperAscii(*p) == upperAscii(*n);
  };
  // Iterative glob with one backtrack point: linear enough for file names.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name) {
    if (*pattern == '*') {
      star = pattern++;
      // The star first takes nothing. On a later mismatch it takes one byte more and the match
      // restarts behind it: "*ab" on "aab" fails at the second byte, resumes at offset 1 and
      // matches.
      resume = name;
    } else if (*pattern == '?' || (*pattern && same(pattern, name))) {
      ++pattern;
      ++name;
    } else if (star) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

std::string directoryPart(const char* pattern) {
  const char* slash = std::strrchr(pattern, '/');
  return slash ? std::string(pattern, size_t(slash - pattern) + 1) : std::string();
}

int searchDirectory(Store& store, const char* pattern, std::vector<FoundFile>& found, int limit) {
  found.clear();
  std::string dir = directoryPart(pattern);
  const char* mask = pattern + dir.size();
  // A pattern that ends in "/" names no file.
  if (*mask == '\0') return 0;
  std::string where = dir.empty() ? std::string(".") : store.names.resolve(dir.c_str());
  os::Dir* d = os::openDir(where.c_str());
  if (!d) return 0;
  std::vector<std::string> names;
  while (const char* name = os::nextEntry(d)) {
    if (name[0] == '.' || !matchesWildcard(mask, name)) continue;
    names.emplace_back(name);
  }
  os::closeDir(d);
  // The system lists entries in no set order; sorting before the limit applies makes the files
  // kept the first by name.
  std::sort(names.begin(), names.end());
  int matched = 0;
  for (const std::string& name : names) {
    std::string path = where + "/" + name;
    struct stat st;
    if (os::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    FileId id{uint64_t(st.st_dev), uint64_t(st.st_ino)};
    // Counting goes on past the limit: five matches with a limit of 2 store two and return 5.
    if (matched++ < limit) found.push_back({name, dosDateTime(st.st_mtime), id});
  }
  return matched;
}

bool fileIdOf(Store& store, const char* path, FileId& id) {
  struct stat st;
  // On failure `id` keeps what it held.
  if (os::stat(store.names.resolve(path).c_str(), &st) != 0) return false;
  id = {uint64_t(st.st_dev), uint64_t(st.st_ino)};
  return true;
}
