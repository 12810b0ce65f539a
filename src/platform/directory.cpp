#include "platform/directory.h"

#include <unistd.h>

#include <climits>

#include "platform/names.h"
#include "platform/os_calls.h"

namespace {
std::string current;
std::string start;

bool readCurrent() {
  char* buf = getcwd(nullptr, 0);
  if (!buf) return false;
  current = buf;
  free(buf);
  return true;
}
}  // namespace

const std::string& currentDirectory() { return current; }
const std::string& startDirectory() { return start; }

bool recordStartDirectory() {
  if (!readCurrent()) return false;
  start = current;
  return true;
}

bool enterStartDirectory() {
  if (current == start) return true;
  if (os::chdir(start.c_str()) != 0) return false;
  current = start;
  return true;
}

bool changeDirectory(const char* path) {
  std::string resolved = resolvePath(path);
  if (resolved.empty() || os::chdir(resolved.c_str()) != 0) return false;
  if (resolved[0] == '/') {
    current = resolved;
    return true;
  }
  return readCurrent();
}

bool makeDirectory(const char* path) {
  std::string resolved = resolvePath(path);
  if (resolved.empty() || os::mkdir(resolved.c_str()) != 0) return false;
  noteCreated(resolved);
  return true;
}
