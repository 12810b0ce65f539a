// The run mark's file: one short line, written in one write before the
// first log is cut, so that a mark cut short (it can only be this run's,
// with nothing recorded yet) reads as none. Its calls count apart for fault
// injection ("mark").
#include "run/run_mark.h"

#include <fcntl.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/os_calls.h"
#include "platform/screen.h"
#include "text/content_hash.h"

namespace {
std::string markPath(const std::string& startDirectory) {
  std::string path = startDirectory;
  if (path.empty() || path.back() != '/') path += '/';
  return path + kRunMarkName;
}

// The mark's command and record count; false when there is none.
bool readMark(const std::string& path, uint64_t& command, size_t& records) {
  int fd = os::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW, 0, faults::Mark);
  if (fd < 0) return false;
  char text[64] = "";
  ssize_t n = os::read(fd, text, sizeof text - 1, faults::Mark);
  os::close(fd, faults::Mark);
  if (n <= 0) return false;
  text[n] = '\0';
  unsigned long long count = 0;
  if (std::sscanf(text, "snipwell run %" SCNx64 " %llu\n", &command, &count) != 2) return false;
  records = size_t(count);
  return true;
}
}  // namespace

uint64_t commandHash(int argc, char** argv) {
  ContentHash hash;
  startHash(hash);
  for (int i = 1; i < argc; ++i) addToHash(hash, argv[i], std::strlen(argv[i]) + 1);
  const char* log = os::environment("LOG");
  addToHash(hash, log ? "L" : "-", 1);
  if (log) addToHash(hash, log, std::strlen(log));
  return hashValue(hash);
}

size_t takeRunMark(const std::string& startDirectory, uint64_t command, size_t records) {
  std::string path = markPath(startDirectory);
  uint64_t markedCommand = 0;
  size_t markedRecords = 0;
  if (readMark(path, markedCommand, markedRecords) && markedCommand == command && markedRecords <= records)
    return markedRecords;
  char line[64];
  int len = std::snprintf(line, sizeof line, "snipwell run %016" PRIx64 " %zu\n", command, records);
  int error = 0;
  int fd = os::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW, 0666, faults::Mark);
  if (fd < 0) {
    error = errno;
  } else {
    if (os::write(fd, line, size_t(len), faults::Mark) != len) error = errno ? errno : ENOSPC;
    if (os::close(fd, faults::Mark) != 0 && error == 0) error = errno;
  }
  if (error != 0)
    errorLine("cannot write %s: %s; if this run is stopped, the next cuts its logs again", path.c_str(),
              std::strerror(error));
  return records;
}

void clearRunMark(const std::string& startDirectory, uint64_t command) {
  std::string path = markPath(startDirectory);
  uint64_t markedCommand = 0;
  size_t records = 0;
  if (!readMark(path, markedCommand, records) || markedCommand != command) return;
  if (os::remove(path.c_str(), faults::Mark) != 0 && errno != ENOENT)
    errorLine("cannot remove %s: %s", path.c_str(), std::strerror(errno));
}
