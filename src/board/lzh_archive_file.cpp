// The steps of replacing the day's archive, each through the platform seam
// with its fault name: read the old archive, build the new bytes in
// memory, open the new one beside it, write, close, read it back, rename
// it over the old one. The old archive is never opened for writing.
#include "board/lzh_archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "board/lzh_reader.h"
#include "platform/os_calls.h"
#include "store/store.h"

namespace {
bool writeWhole(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = os::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

// The new archive as the disk has it, before it takes the old one's name:
// from where the new member begins to its end it must decode to the note's
// bytes, and the file must be as long as what was written. (The members
// before it are the old archive's bytes, copied: reading them too would
// make each note cost the whole archive once more.)
LzhWriteError readBack(const char* path, const std::string& written, size_t addedAt, const NewLzhMember& member,
                       int& error) {
  int fd = os::open(path, O_RDONLY);
  if (fd < 0) {
    error = errno;
    return LzhWriteError::ReadBack;
  }
  std::string tail(written.size() - addedAt, '\0');
  struct stat st;
  bool read = os::fstat(fd, &st) == 0;
  for (size_t done = 0; read && done < tail.size();) {
    ssize_t n = os::pread(fd, tail.data() + done, tail.size() - done, off_t(addedAt + done));
    if (n <= 0) {
      if (n == 0) errno = EIO;
      read = false;
    } else {
      done += size_t(n);
    }
  }
  if (!read) error = errno;
  if (os::close(fd) != 0 && read) {
    error = errno;
    read = false;
  }
  if (!read) return LzhWriteError::ReadBack;
  std::string decoded;
  bool same = uint64_t(st.st_size) == written.size() &&
              extractLzhMember(reinterpret_cast<const unsigned char*>(tail.data()), tail.size(), member.name, decoded) &&
              decoded.size() == member.size && std::memcmp(decoded.data(), member.bytes, member.size) == 0;
  return same ? LzhWriteError::None : LzhWriteError::ReadBack;
}

// The rename is the one step that changes what the archive's name holds:
// everything before it can fail and leave the old archive as it was.
LzhWriteError replace(Store& store, const char* path, const std::string& bytes, size_t addedAt,
                      const NewLzhMember& member, int& error) {
  Replacement r;
  if (!store.beginReplace(path, r)) {
    error = errno;
    store.endReplace(r);
    return LzhWriteError::Open;
  }
  // Only an empty archive ends where the new member begins.
  r.existed = addedAt > 0;
  LzhWriteError why = LzhWriteError::None;
  int fd = os::open(r.temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL, 0666);
  if (fd < 0) {
    why = LzhWriteError::Open;
  } else if (!writeWhole(fd, bytes)) {
    why = LzhWriteError::Write;
    int saved = errno;
    os::close(fd);
    errno = saved;
  } else if (os::close(fd) != 0) {
    why = LzhWriteError::Close;
  }
  if (why != LzhWriteError::None) {
    error = errno;
  } else if ((why = readBack(r.temporary.c_str(), bytes, addedAt, member, error)) == LzhWriteError::None) {
    if (os::rename(r.temporary.c_str(), path) == 0) {
      r.renamed = true;
    } else {
      why = LzhWriteError::Rename;
      error = errno;
    }
  }
  store.endReplace(r);
  return why;
}
}  // namespace

LzhWriteError appendToArchiveFile(Store& store, const char* path, const NewLzhMember& member, int& error) {
  error = 0;
  std::string old;
  if (!readArchiveFile(path, old, error)) {
    if (error != ENOENT) return LzhWriteError::Read;
    old.clear();
    error = 0;
  }
  std::string bytes;
  size_t addedAt = 0;
  LzhWriteError built = appendLzhMember(old, member, bytes, &addedAt);
  if (built != LzhWriteError::None) return built;
  return replace(store, path, bytes, addedAt, member, error);
}

LzhWriteError appendToReadArchiveFile(Store& store, const char* path, const std::string& old,
                                      const NewLzhMember& member, int& error, std::string& written) {
  error = 0;
  size_t addedAt = 0;
  LzhWriteError built = appendToWholeLzhArchive(old, member, written, &addedAt);
  if (built != LzhWriteError::None) return built;
  return replace(store, path, written, addedAt, member, error);
}
