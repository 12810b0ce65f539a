// Resolving names without case through listings of the directories below
// the start directory, which the store keeps in step with what it makes and
// removes.
#include "store/names.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "platform/os_calls.h"
#include "text/ascii.h"
#include "text/sjis.h"

namespace {
// The key that sameNameFolded compares by: ASCII letters folded, the byte
// after a Shift-JIS lead byte kept.
void foldName(const std::string& name, std::string& out) {
  out.resize(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    out[i] = upperAscii(name[i]);
    if (isLeadByte(static_cast<unsigned char>(name[i])) && i + 1 < name.size()) {
      ++i;
      out[i] = name[i];
    }
  }
}

bool exists(const std::string& path) {
  struct stat st;
  return os::lstat(path.c_str(), &st) == 0;
}

std::string joined(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + '/' + name;
}

void splitLast(const std::string& path, std::string& dir, std::string& name) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) {
    dir.clear();
    name = path;
  } else {
    dir.assign(path, 0, slash == 0 ? 1 : slash);
    name.assign(path, slash + 1);
  }
}

// A component that names an entry as it stands: not empty, ".", "..".
bool plainPart(const char* from, const char* to) {
  size_t n = size_t(to - from);
  return !(n == 0 || (n == 1 && from[0] == '.') || (n == 2 && from[0] == '.' && from[1] == '.'));
}

// A relative path of plain components: the length of its directory part
// (0 for a name alone) in `dirLen`.
bool nearName(const char* path, size_t& dirLen) {
  if (path[0] == '/') return false;
  const char* part = path;
  const char* lastSlash = nullptr;
  for (const char* p = path;; ++p) {
    if (*p != '/' && *p != '\0') continue;
    if (!plainPart(part, p)) return false;
    if (*p == '\0') break;
    lastSlash = p;
    part = p + 1;
  }
  dirLen = lastSlash ? size_t(lastSlash - path) : 0;
  return true;
}
}  // namespace

// Relative paths are relative to the process's own directory, the start
// directory.
std::string NameIndex::absoluteDir(const std::string& dir) const {
  std::string out;
  absoluteDirInto(dir, out);
  return out;
}

void NameIndex::absoluteDirInto(const std::string& dir, std::string& out) const {
  if (!dir.empty() && dir[0] == '/') {
    out = dir;
    return;
  }
  out = start;
  if (dir.empty() || dir == ".") return;
  if (out.empty() || out.back() != '/') out += '/';
  out += dir;
}

NameIndex::Listing& NameIndex::listingOf(const std::string& dir) {
  std::string key = absoluteDir(dir);
  auto it = listings.find(key);
  if (it != listings.end()) return it->second;
  Listing& listing = listings[key];
  if (os::Dir* d = os::openDir(dir.empty() ? "." : dir.c_str())) {
    listing.listed = true;
    std::string folded;
    while (const char* name = os::nextEntry(d)) {
      std::string entry = name;
      foldName(entry, folded);
      listing.names.add(folded, entry);
    }
    os::closeDir(d);
  }
  return listing;
}

// The entry of `dir` that `part` names: as written when it exists so,
// else the first that equals it folded. False when there is none.
bool NameIndex::findEntry(const std::string& dir, const std::string& part, std::string& entry) {
  Listing& listing = listingOf(dir);
  if (!listing.listed) {
    entry = part;
    return exists(joined(dir, part));
  }
  std::string folded;
  foldName(part, folded);
  FoldedNames::Found it = listing.names.find(folded);
  if (it.count == 0) return false;
  if (it.count > 1 && exists(joined(dir, part)))
    entry = part;
  else
    entry = it.first;
  return true;
}

// Below the start directory, with no "." or ".." and no empty component:
// such a path is resolved through the listings alone.
bool NameIndex::listable(const std::string& whole, size_t& from) const {
  from = 0;
  if (whole[0] == '/') {
    if (start.size() <= 1 || whole.compare(0, start.size(), start) != 0 || whole.size() <= start.size() ||
        whole[start.size()] != '/')
      return false;
    from = start.size() + 1;
  }
  for (size_t pos = from; pos <= whole.size();) {
    size_t end = whole.find('/', pos);
    if (end == std::string::npos) end = whole.size();
    size_t n = end - pos;
    if (n == 0 || (n == 1 && whole[pos] == '.') || (n == 2 && whole[pos] == '.' && whole[pos + 1] == '.'))
      return false;
    pos = end + 1;
  }
  return true;
}

// Elsewhere: the system is asked, and a directory listed only where a
// name is not found as written.
std::string NameIndex::resolveByAsking(const std::string& whole, bool* found) {
  if (exists(whole)) {
    if (found) *found = true;
    return whole;
  }
  std::string out;
  size_t pos = 0;
  if (whole[0] == '/') {
    out = "/";
    pos = 1;
  }
  bool have = true;  // once a component is missing, nothing below it exists
  while (pos <= whole.size()) {
    size_t end = whole.find('/', pos);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(pos, end - pos);
    std::string candidate = joined(out, part);
    if (have && !part.empty() && part != "." && part != ".." && !exists(candidate)) {
      std::string dir = out;
      if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
      std::string entry;
      have = findEntry(dir, part, entry);
      if (have) candidate = joined(out, entry);
    }
    out = candidate;
    if (end == whole.size()) break;
    pos = end + 1;
  }
  if (found) *found = have;
  return out;
}

bool sameNameFolded(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (upperAscii(*a) != upperAscii(*b)) return false;
    // The second byte of a double-byte character is never a letter: "ア"
    // (83 41) and "ヂ" (83 61) are two names.
    if (isLeadByte(static_cast<unsigned char>(*a))) {
      ++a, ++b;
      if (*a != *b) return false;
      if (!*a) return true;
    }
  }
  return *a == *b;
}

void foldName(std::string_view name, std::string& out) {
  out.assign(name);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = upperAscii(out[i]);
    if (isLeadByte(static_cast<unsigned char>(out[i]))) ++i;
  }
}

// A name in the start directory, or in a directory below it named by plain
// components, through that directory's listing, into lastNear; nullptr
// when there is no listing to tell. `dirLen` is the length of the
// directory part, 0 for none.
const std::string* NameIndex::resolveNear(const char* path, size_t dirLen, bool* found) {
  if (lastNear.changes == listingChanges && lastNear.asked == path) {
    if (found) *found = lastNear.found;
    return &lastNear.resolved;
  }
  Listing* listing;
  const NearDir* nearDir = nullptr;
  if (dirLen == 0) {
    if (!startListing) startListing = &listingOf(std::string());
    listing = startListing;
  } else {
    // The directory part resolves as before until a name is removed or the
    // listings are forgotten: a name this process makes was resolved first.
    std::string_view dir(path, dirLen);
    if (nearDirsSince != removals) {
      nearDirs.clear();
      lastNearDir = nullptr;
      nearDirsSince = removals;
    }
    // Most notes lie in the directory of the note before.
    if (lastNearDir && lastNearDir->asked == dir) {
      nearDir = lastNearDir;
    } else {
      auto known = nearDirs.find(dir);
      if (known == nearDirs.end()) {
        bool have = false;
        std::string resolved = resolve(std::string(dir).c_str(), &have);
        if (!have) return nullptr;
        Listing* of = &listingOf(resolved);
        // A hostile log names many directories: the map stays small.
        if (nearDirs.size() >= 4096) {
          nearDirs.clear();
          lastNearDir = nullptr;
        }
        known = nearDirs.emplace(std::string(dir), NearDir{std::string(dir), std::move(resolved), of}).first;
      }
      nearDir = &known->second;
      lastNearDir = nearDir;
    }
    listing = nearDir->listing;
  }
  if (!listing->listed) return nullptr;
  std::string& part = lastNear.part;
  part = dirLen == 0 ? path : path + dirLen + 1;
  foldName(part, lastNear.folded);
  FoldedNames::Found it = listing->names.find(lastNear.folded);
  bool have = it.count > 0;
  if (found) *found = have;
  std::string& out = lastNear.resolved;
  if (dirLen == 0) {
    out.clear();
  } else {
    out = nearDir->resolved;
    out += '/';
  }
  // Names that fold alike are told apart by the system, each time.
  bool asSystemSays = have && it.count > 1;
  size_t nameAt = out.size();
  out += part;
  if (have && !(asSystemSays && exists(out))) out.replace(nameAt, std::string::npos, it.first.data(), it.first.size());
  lastNear.changes = asSystemSays ? ~uint64_t(0) : listingChanges;
  lastNear.asked = path;
  lastNear.found = have;
  return &out;
}

// Where a path below the start directory begins relative to it; 0 for
// other paths.
size_t NameIndex::belowStart(const std::string& resolved) const {
  if (start.size() > 1 && resolved.size() > start.size() + 1 && resolved.compare(0, start.size(), start) == 0 &&
      resolved[start.size()] == '/')
    return start.size() + 1;
  return 0;
}

std::string NameIndex::resolve(const char* path, bool* found) {
  size_t dirLen;
  if (nearName(path, dirLen))
    if (const std::string* resolved = resolveNear(path, dirLen, found)) return *resolved;
  std::string whole = path;
  if (whole.empty()) {
    if (found) *found = false;
    return whole;
  }
  size_t from;
  if (!listable(whole, from)) return resolveByAsking(whole, found);
  std::string out = whole.substr(0, from);
  if (from > 0) out.pop_back();  // the start directory, without its "/"
  std::string dir = out, entry;
  bool have = true;
  for (size_t pos = from; pos <= whole.size();) {
    size_t end = whole.find('/', pos);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(pos, end - pos);
    if (have) have = findEntry(dir, part, entry);
    out = joined(out, have ? entry : part);
    dir = out;
    pos = end + 1;
  }
  if (found) *found = have;
  return out;
}

void NameIndex::resolveInto(const char* path, std::string& out, bool* found) {
  size_t dirLen;
  if (nearName(path, dirLen))
    if (const std::string* resolved = resolveNear(path, dirLen, found)) {
      out = *resolved;
      return;
    }
  out = resolve(path, found);
}

std::string NameIndex::startRelative(const std::string& resolved) const {
  return resolved.substr(belowStart(resolved));
}

std::string_view NameIndex::startRelativeView(const std::string& resolved) const {
  return std::string_view(resolved).substr(belowStart(resolved));
}

void NameIndex::resolvePlace(const char* path, std::string& place) {
  size_t dirLen;
  const std::string* resolved = nearName(path, dirLen) ? resolveNear(path, dirLen, nullptr) : nullptr;
  if (resolved)
    place.assign(*resolved, belowStart(*resolved));
  else
    place = startRelative(resolve(path));
}

std::unordered_map<std::string, NameIndex::Listing>::iterator NameIndex::heldListingOf(const std::string& resolved) {
  splitLast(resolved, scratch.dir, scratch.name);
  absoluteDirInto(scratch.dir, scratch.key);
  auto it = listings.find(scratch.key);
  if (it != listings.end()) foldName(scratch.name, scratch.folded);
  return it;
}

void NameIndex::noteCreated(const std::string& resolved) {
  ++listingChanges;
  auto it = heldListingOf(resolved);
  if (it == listings.end()) return;
  it->second.names.add(scratch.folded, scratch.name);
}

void NameIndex::noteRemoved(const std::string& resolved) {
  ++removals;
  ++listingChanges;
  auto it = heldListingOf(resolved);
  if (it == listings.end()) return;
  const std::string &name = scratch.name, &folded = scratch.folded;
  if (!it->second.names.removeOne(folded, name)) {
    // Which of the others comes first is the listing's to say.
    listings.erase(it);
    startListing = nullptr;
  }
}

void NameIndex::forgetDirectory(const std::string& asked, const std::string& resolved) {
  ++listingChanges;
  lastNearDir = nullptr;
  nearDirs.erase(asked);
  auto it = listings.find(absoluteDir(resolved));
  if (it == listings.end() || &it->second == startListing) return;
  for (auto near = nearDirs.begin(); near != nearDirs.end();)
    near = near->second.listing == &it->second ? nearDirs.erase(near) : std::next(near);
  listings.erase(it);
}

void NameIndex::forgetListings() {
  ++removals;
  ++listingChanges;
  listings.clear();
  startListing = nullptr;
}
