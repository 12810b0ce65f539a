// floor: the least the file system asks of a cut, with no parsing at all.
// Reads LOG through in 64 KiB blocks, as the cutter reads it, then makes in
// WORK (an empty directory) every directory and regular file of TREE (what
// a cut of LOG left behind) with the same sizes: each file opened once,
// written, closed. Prints "SECONDS FILES WRITES".
//
// By default each file is one write, the floor for a cutter that could hold
// everything in memory. With --writes N the bytes go in about N writes (a
// cut's own count, from measure), in turns over the files as a cut's pieces
// come, so that the time is what those writes cost however well the rest
// were done.
//
//   floor [--writes N] LOG TREE WORK
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
struct Made {
  std::string path;  // relative to TREE and WORK
  off_t size = 0;
  bool directory = false;
};

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "floor: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// Directories before what is in them; the log itself (another name of LOG)
// is no output.
void list(const std::string& tree, const std::string& rel, const struct stat& log, std::vector<Made>& out) {
  std::string dir = rel.empty() ? tree : tree + "/" + rel;
  DIR* d = opendir(dir.c_str());
  if (!d) fail(dir);
  std::vector<std::string> names;
  while (dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = rel.empty() ? name : rel + "/" + name;
    struct stat st;
    if (lstat((tree + "/" + path).c_str(), &st) != 0) fail(path);
    if (S_ISDIR(st.st_mode)) {
      out.push_back({path, 0, true});
      list(tree, path, log, out);
    } else if (S_ISREG(st.st_mode) && !(st.st_dev == log.st_dev && st.st_ino == log.st_ino)) {
      out.push_back({path, st.st_size, false});
    }
  }
}
}  // namespace

int main(int argc, char** argv) {
  long wantWrites = 0;
  int i = 1;
  if (i + 1 < argc && std::strcmp(argv[i], "--writes") == 0) {
    wantWrites = std::strtol(argv[i + 1], nullptr, 10);
    i += 2;
  }
  if (argc - i != 3) {
    std::fprintf(stderr, "usage: floor [--writes N] LOG TREE WORK\n");
    return 2;
  }
  const char* logPath = argv[i];
  std::string tree = argv[i + 1], work = argv[i + 2];
  struct stat log;
  if (stat(logPath, &log) != 0) fail(logPath);
  std::vector<Made> made;
  list(tree, "", log, made);
  off_t total = 0;
  size_t files = 0;
  for (const Made& m : made)
    if (!m.directory) total += m.size, ++files;
  // Pieces of one size, at least one per file.
  off_t piece = total + 1;
  if (wantWrites > 0) piece = std::max<off_t>(1, total / wantWrites);
  // A file is open from its first piece to its last, as a cut keeps it.
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  static char block[64 * 1024];
  std::vector<char> bytes(size_t(std::min<off_t>(piece, total)) + 1, 'x');
  std::vector<int> fds(made.size(), -1);
  std::vector<off_t> left(made.size());
  long writes = 0;

  auto start = std::chrono::steady_clock::now();
  int in = open(logPath, O_RDONLY | O_CLOEXEC);
  if (in < 0) fail(logPath);
  for (ssize_t n; (n = read(in, block, sizeof block)) != 0;)
    if (n < 0) fail(logPath);
  close(in);
  for (size_t k = 0; k < made.size(); ++k) {
    if (!made[k].directory) continue;
    if (mkdir((work + "/" + made[k].path).c_str(), 0777) != 0) fail(made[k].path);
  }
  for (size_t k = 0; k < made.size(); ++k) left[k] = made[k].size;
  for (bool more = true; more;) {
    more = false;
    for (size_t k = 0; k < made.size(); ++k) {
      if (made[k].directory || left[k] < 0) continue;
      if (fds[k] < 0) {
        fds[k] = open((work + "/" + made[k].path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
        if (fds[k] < 0) fail(made[k].path);
      }
      size_t now = size_t(std::min(left[k], piece));
      if (now > 0) {
        if (write(fds[k], bytes.data(), now) != ssize_t(now)) fail(made[k].path);
        ++writes;
      }
      left[k] -= off_t(now);
      if (left[k] == 0) {
        if (close(fds[k]) != 0) fail(made[k].path);
        left[k] = -1;  // done: neither opened nor written again
      } else {
        more = true;
      }
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f %zu %ld\n", seconds, files, writes);
  return 0;
}
