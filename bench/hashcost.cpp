// hashcost: what the content hash adds to a cut of FILE. Reads FILE as the
// cutter's reader does (64 KiB a read) and times only the hashing of each
// block, just read and still in the cache, as the reader's filter hashes
// it (with its look for a Ctrl-Z and for UTF-8 kana); and apart, the look
// for UTF-8 text that the filter takes in a Shift-JIS log where it saw
// kana, until it finds some. Prints "HASH_SECONDS READ_SECONDS HASH
// LOOK_SECONDS".
//
//   hashcost FILE
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "platform/content_hash.h"
#include "platform/utf8_log.h"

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
  ContentHash hash;
  startHash(hash);
  Clock::duration hashing{}, reading{}, looking{};
  bool found = false;
  for (;;) {
    auto t0 = Clock::now();
    ssize_t n = read(fd, block, sizeof block);
    auto t1 = Clock::now();
    reading += t1 - t0;
    if (n <= 0) break;
    unsigned seen = addToHashFinding(hash, block, size_t(n), 0x1a, kKanaLead);
    auto t2 = Clock::now();
    hashing += t2 - t1;
    if (!found && (seen & 2)) {
      found = holdsUtf8Passage(block, size_t(n));
      looking += Clock::now() - t2;
    }
  }
  close(fd);
  std::printf("%.6f %.6f %016llx %.6f\n", std::chrono::duration<double>(hashing).count(),
              std::chrono::duration<double>(reading).count(), static_cast<unsigned long long>(hashValue(hash)),
              std::chrono::duration<double>(looking).count());
  return 0;
}
