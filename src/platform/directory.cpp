#include "platform/directory.h"

#include <map>

#include "platform/caches.h"
#include "platform/names.h"
#include "platform/os_calls.h"
#include "platform/write_cache.h"

namespace {
std::string current;
std::string start;
bool atStart = true;
// Directories entered before, by the name asked for: a board's directory is
// entered for every note. Nothing here removes a directory.
std::map<std::string, std::string> entered;
}  // namespace

const std::string& currentDirectory() { return current; }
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
  current = start;
  atStart = true;
  entered.clear();
  return true;
}

bool enterStartDirectory() {
  // Called for every line: most of the time there is nothing to do.
  if (!atStart) current = start;
  atStart = true;
  return true;
}

bool changeDirectory(const char* path) {
  std::string asked = joinCurrent(path);
  auto known = entered.find(asked);
  if (known != entered.end()) {
    current = known->second;
    atStart = current == start;
    return true;
  }
  std::string resolved = resolvePath(path);
  if (resolved.empty() || os::enterable(resolved.c_str()) != 0) return false;
  if (resolved[0] == '/') {
    current = resolved;
  } else {
    // Relative only while the start directory is current.
    current = start;
    if (current.back() != '/') current += '/';
    current += resolved;
  }
  entered.emplace(std::move(asked), current);
  atStart = current == start;
  return true;
}

bool makeDirectory(const char* path) {
  std::string resolved = resolvePath(path);
  if (resolved.empty() || os::mkdir(resolved.c_str()) != 0) return false;
  noteCreated(resolved);
  return true;
}
