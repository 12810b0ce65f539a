// Writes the shell completion scripts at build time: completion_main BASH ZSH.
#include <fcntl.h>

#include <cstdio>
#include <string>

#include "platform/os_calls.h"
#include "run/completion.h"

namespace {
// Replaces the two named files with the generated scripts, bash first, and exits with 1 at the
// first that cannot be written.
bool writeFile(const char* path, const std::string& text) {
  int fd = os::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  bool ok = os::write(fd, text.data(), text.size()) == ssize_t(text.size());
  // The close stands first so that it runs even after a short write.
  return os::close(fd) == 0 && ok;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || !writeFile(argv[1], bashCompletion()) || !writeFile(argv[2], zshCompletion())) {
    std::fprintf(stderr, "usage: snipwell_completions BASH-FILE ZSH-FILE (writable)\n");
    return 1;
  }
  return 0;
}
