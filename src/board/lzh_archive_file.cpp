// The steps of replacing the day's archive, each through the platform seam
// with its fault name: read the old archive, build the new bytes in
// memory, give the old archive a second name, open the new one beside it,
// write, close, rename it over the old one, read it back. The old archive
// is never opened for writing.
#include "board/lzh_archive_file.h"

#include <fcntl.h>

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

// The archive as the disk now has it must be the bytes written, and the
// new member in it must decode to the note's bytes.
LzhWriteError readBack(const char* path, const std::string& written, size_t addedAt, const NewLzhMember& member,
                       int& error) {
  std::string disk, decoded;
  if (!readArchiveFile(path, disk, error)) return LzhWriteError::ReadBack;
  const unsigned char* added = reinterpret_cast<const unsigned char*>(disk.data()) + addedAt;
  bool same = disk == written &&
              extractLzhMember(added, disk.size() - addedAt, member.name, decoded) &&
              decoded.size() == member.size && std::memcmp(decoded.data(), member.bytes, member.size) == 0;
  return same ? LzhWriteError::None : LzhWriteError::ReadBack;
}

LzhWriteError replace(Store& store, const char* path, const std::string& bytes, size_t addedAt,
                      const NewLzhMember& member, int& error) {
  Replacement r;
  if (!store.beginReplace(path, r)) {
    error = errno;
    store.endReplace(r, false);
    return LzhWriteError::Open;
  }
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
  } else if (os::rename(r.temporary.c_str(), path) != 0) {
    why = LzhWriteError::Rename;
  } else {
    r.renamed = true;
  }
  if (why != LzhWriteError::None) error = errno;
  else why = readBack(path, bytes, addedAt, member, error);
  store.endReplace(r, why == LzhWriteError::None);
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
