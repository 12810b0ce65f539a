// The look at a log before its pass (its size, text and hash), with reads
// that count apart for fault injection.
#include "store/log_look.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "store/log_filter.h"
#include "text/content_hash.h"
#include "platform/os_calls.h"

// Reads a log ahead of its conversion to learn its size, text encoding and hashes, and what
// converting it would do. Three of the functions open the path themselves, close it again before
// returning, and give 0 or an errno; the size query only asks stat. The first look goes in blocks
// and stops early once neither encoding nor hashes need more bytes. The conversion measure runs
// the whole log through the filter and keeps only its tallies.
int lookAtLog(const char* path, bool wantHash, LogLook& look, const std::vector<uint64_t>& prefixSizes) {
  look = LogLook{};
  int fd = os::open(path, O_RDONLY, 0, faults::Look);
  if (fd < 0) return errno;
  struct stat st;
  bool told = os::fstat(fd, &st, faults::Look) == 0;
  if (!told || !S_ISREG(st.st_mode)) {
    int error = told ? EISDIR : errno;
    os::close(fd, faults::Look);
    return error;
  }
  look.size = uint64_t(st.st_size);
  ContentHash hash;
  startHash(hash);
  Utf8Look utf8;
  bool textKnown = false;
  // The prefixes below the size: one streamed hash gives the value at each.
  size_t marks = 0;
  while (marks < prefixSizes.size() && prefixSizes[marks] < look.size) ++marks;
  size_t nextMark = 0;
  unsigned char block[64 * 1024];
  ssize_t n;
  while ((n = os::read(fd, block, sizeof block, faults::Look)) > 0) {
    if (!textKnown) textKnown = !lookUtf8(utf8, block, size_t(n));
    const unsigned char* p = block;
    size_t left = size_t(n);
    // Sizes must ascend, or the subtraction wraps. With sizes 100 and 70000, the first 65536-byte
    // block is split at 100, the second after 4464 bytes; a repeated size takes 0 bytes and
    // records the same value again.
    for (; nextMark < marks && prefixSizes[nextMark] <= hash.total + left; ++nextMark) {
      size_t take = size_t(prefixSizes[nextMark] - hash.total);
      addToHash(hash, p, take);
      p += take;
      left -= take;
      look.prefixes.push_back({hash.total, hashValue(hash), hash});
    }
    if (wantHash || nextMark < marks) addToHash(hash, p, left);
    else if (textKnown) break;
  }
  int error = n < 0 ? errno : 0;
  os::close(fd, faults::Look);
  look.text = logTextOf(utf8);
  if (error != 0) return error;
  if (wantHash) {
    look.hashed = true;
    look.hash = hashValue(hash);
    // The log may have grown since fstat, so the size becomes the count of bytes the hash covers.
    look.size = hash.total;
  }
  return 0;
}

int lookAtLogTextFrom(const char* path, uint64_t from, LogText& text) {
  int fd = os::open(path, O_RDONLY, 0, faults::Look);
  if (fd < 0) return errno;
  Utf8Look utf8;
  unsigned char block[64 * 1024];
  ssize_t n;
  off_t at = off_t(from);
  while ((n = os::pread(fd, block, sizeof block, at, faults::Look)) > 0 && lookUtf8(utf8, block, size_t(n))) at += n;
  int error = n < 0 ? errno : 0;
  os::close(fd, faults::Look);
  if (error == 0) text = logTextOf(utf8);
  return error;
}

bool currentLogSize(const char* path, uint64_t& size) {
  struct stat st;
  if (os::stat(path, &st, faults::Look) != 0) return false;
  size = uint64_t(st.st_size);
  return true;
}

int measureConversion(const char* path, LogText text, LogFilter& filter, LogConversion& conversion) {
  conversion = LogConversion{};
  int fd = os::open(path, O_RDONLY, 0, faults::Look);
  if (fd < 0) return errno;
  conversion.possible = startLogFilter(filter, text);
  char block[64 * 1024];
  ssize_t n;
  while ((n = readThroughFilter(filter, fd, block, sizeof block)) > 0) {
  }
  int error = n < 0 ? errno : 0;
  os::close(fd, faults::Look);
  // A log begun as Shift-JIS turns byLine when the filter meets UTF-8 text, so the flags are read
  // after the loop.
  conversion.text = filter.fromUtf8 ? LogText::Utf8 : filter.byLine ? LogText::Mixed : text;
  conversion.possible = conversion.possible && !filter.cannotConvert;
  conversion.utf8Lines = filter.utf8Lines;
  // Taken before stopLogFilter closes the converter.
  if (filter.fromUtf8 || filter.byLine) conversion.substituted = filter.utf8.substituted;
  stopLogFilter(filter);
  return error;
}
