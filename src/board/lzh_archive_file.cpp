// The steps of replacing the day's archive, each through the platform seam
// with its fault name: read the old archive, build the new bytes in
// memory, open PATH.tmp-PID, write, close, rename. The old archive is
// never opened for writing.
#include "board/lzh_archive_file.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "board/lzh_reader.h"
#include "platform/os_calls.h"

namespace {
LzhWriteError giveUp(LzhWriteError why, int& error, const std::string& temporary, int fd = -1) {
  error = errno;
  if (fd >= 0) os::close(fd);
  os::remove(temporary.c_str());
  return why;
}
}  // namespace

LzhWriteError appendToArchiveFile(const char* path, const NewLzhMember& member, int& error,
                                  size_t* addedAt) {
  error = 0;
  std::string old;
  if (!readArchiveFile(path, old, error)) {
    if (error != ENOENT) return LzhWriteError::Read;
    old.clear();
    error = 0;
  }
  std::string bytes;
  LzhWriteError built = appendLzhMember(old, member, bytes, addedAt);
  if (built != LzhWriteError::None) return built;

  std::string temporary = std::string(path) + ".tmp-" + std::to_string(os::processId());
  // Never through a link planted under the name: it would be truncated.
  int fd = os::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    error = errno;
    return LzhWriteError::Open;
  }
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = os::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return giveUp(LzhWriteError::Write, error, temporary, fd);
    }
    done += size_t(n);
  }
  if (os::close(fd) != 0) return giveUp(LzhWriteError::Close, error, temporary);
  if (os::rename(temporary.c_str(), path) != 0) return giveUp(LzhWriteError::Rename, error, temporary);
  return LzhWriteError::None;
}
