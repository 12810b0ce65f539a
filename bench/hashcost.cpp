// hashcost: what the content hash adds to a cut of FILE. Reads FILE as the
// cutter's reader does (64 KiB a read) and times only the hashing of each
// block, just read and still in the cache, as the reader's filter hashes
// it; and apart, the looks the reader takes: for a Ctrl-Z and for a byte
// that begins UTF-8 kana (memchr each, timed as what they add to the
// hash), and where there is such a byte, in a Shift-JIS log, for UTF-8
// text, until it finds some. Prints "HASH_SECONDS READ_SECONDS HASH
// LOOK_SECONDS".
//
//   hashcost FILE
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "text/content_hash.h"
#include "text/utf8_log.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hashcost FILE\n");
    return 2;
  }
  int fd = open(argv[1], O_RDONLY);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  static char block[64 * 1024];
  ContentHash hash, withLooks;
  startHash(hash);
  startHash(withLooks);
  Clock::duration hashing{}, reading{}, looking{}, both{};
  bool found = false;
  for (bool hashFirst = true;; hashFirst = !hashFirst) {
    auto t0 = Clock::now();
    ssize_t n = read(fd, block, sizeof block);
    reading += Clock::now() - t0;
    if (n <= 0) break;
    // The hash alone, and with the reader's looks for a Ctrl-Z and for
    // UTF-8 kana: the difference is what those looks add. Each goes first every other block, so that neither always
    // finds the block warmer.
    unsigned seen = 0;
    for (int turn = 0; turn < 2; ++turn) {
      auto t1 = Clock::now();
      if ((turn == 0) == hashFirst) {
        addToHash(hash, block, size_t(n));
        hashing += Clock::now() - t1;
      } else {
        addToHash(withLooks, block, size_t(n));
        seen = (std::memchr(block, 0x1a, size_t(n)) ? 1u : 0u) | (std::memchr(block, kKanaLead, size_t(n)) ? 2u : 0u);
        both += Clock::now() - t1;
      }
    }
    if (!found && (seen & 2)) {
      auto t2 = Clock::now();
      found = holdsUtf8Passage(block, size_t(n));
      looking += Clock::now() - t2;
    }
  }
  if (both > hashing) looking += both - hashing;
  close(fd);
  std::printf("%.6f %.6f %016llx %.6f\n", std::chrono::duration<double>(hashing).count(),
              std::chrono::duration<double>(reading).count(), static_cast<unsigned long long>(hashValue(hash)),
              std::chrono::duration<double>(looking).count());
  return 0;
}
