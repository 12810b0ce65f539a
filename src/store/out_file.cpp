// The exporter's files: made new, written whole through a buffer.
#include "store/out_file.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/os_calls.h"
#include "store/kept_files.h"

namespace {
// Must run straight after the failing call, while errno is still that call's.
void fail(OutFile& file) {
  if (!file.failed) file.error = errno;
  file.failed = true;
}
}  // namespace

bool createOutFile(OutFile& file, const char* path) {
  file.path = path;
  file.failed = false;
  file.error = 0;
  file.fill = 0;
  file.written = 0;
  file.fd = os::open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (file.fd < 0) {
    fail(file);
    return false;
  }
  return true;
}

void flushOutFile(OutFile& file) {
  const char* p = file.buffer;
  size_t left = file.fill;
  // Counted and emptied even after a failure, so outSize keeps advancing and outWrite and outByte
  // find room again.
  file.written += file.fill;
  file.fill = 0;
  if (left > 0 && !file.failed && !writeAll(file.fd, p, left)) fail(file);
}

bool closeOutFile(OutFile& file) {
  if (file.fd < 0) return false;
  flushOutFile(file);
  // Closing can report a write error the system had held back, so its result counts too.
  if (os::close(file.fd) != 0) fail(file);
  // A second call then returns false at once, without closing a descriptor number that may have
  // been reused.
  file.fd = -1;
  return !file.failed;
}
