#include "platform/directory.h"

#include <string_view>
#include <unordered_map>

#include "platform/caches.h"
#include "platform/name_hash.h"
#include "platform/names.h"
#include "platform/os_calls.h"
#include "platform/write_cache.h"

namespace {
// Directories entered before, by the name asked for joined to the directory
// it was asked from (as it stands when that was the start directory or it
// is absolute): a board's directory is entered for every note, asked from
// the start directory. Nothing here removes a directory. Its nodes never
// move, so the current directory can be one of them.
std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> entered;
std::string start;
const std::string* current = &start;
bool atStart = true;
}  // namespace

const std::string& currentDirectory() { return *current; }
const std::string& startDirectory() { return start; }
bool atStartDirectory() { return atStart; }

bool recordStartDirectory() {
  // What is kept of files is known by paths relative to the start
  // directory: a process that cuts in several (a test, the fuzz target)
  // must not take one's files for another's.
  releaseKeptFiles();
  clearKeptLoss();  // the cut before had its own end to report it
  forgetCaches();
  if (!os::workingDirectory(start)) return false;
  current = &start;
  atStart = true;
  entered.clear();
  return true;
}

bool enterStartDirectory() {
  // Called for every line: nothing to do but point back.
  current = &start;
  atStart = true;
  return true;
}

bool changeDirectory(const char* path) {
  bool asIs = path[0] == '/' || path[0] == '\0' || atStart;
  std::string joined;
  if (!asIs) joined = joinCurrent(path);
  std::string_view asked = asIs ? std::string_view(path) : std::string_view(joined);
  auto known = entered.find(asked);
  if (known == entered.end()) {
    std::string resolved = resolvePath(path);
    if (resolved.empty() || os::enterable(resolved.c_str()) != 0) return false;
    std::string dir;
    if (resolved[0] == '/') {
      dir = std::move(resolved);
    } else {
      // Relative only while the start directory is current.
      dir = start;
      if (dir.back() != '/') dir += '/';
      dir += resolved;
    }
    known = entered.emplace(std::string(asked), std::move(dir)).first;
  }
  current = &known->second;
  atStart = *current == start;
  return true;
}

bool makeDirectory(const char* path) {
  std::string resolved = resolvePath(path);
  if (resolved.empty() || os::mkdir(resolved.c_str()) != 0) return false;
  noteCreated(resolved);
  return true;
}
