// measure: runs a command with its output sent to a deleted temporary file
// (or to FILE) and prints "SECONDS MAXRSS_KIB OWN_PEAK_KIB EXIT WRITES". Not
// to /dev/null: GNU grep sees it and stops at the first match.
//
// MAXRSS is the child's resource usage as wait4 reports it, which takes in
// the programs the child ran and waited for (the archiver). OWN_PEAK is the
// child's own high-water mark, VmHWM, read from /proc while it runs; the
// kernel keeps it monotonic, so the last reading is the peak but for what
// the final few milliseconds add. WRITES is how many write calls the child
// itself made (write and writev, its screen's included), from /proc.
//
//   measure [-C DIR] [-o FILE] -- COMMAND ARGS...
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {
// The number after `field` in /proc/PID/FILE, or -1.
long procField(pid_t pid, const char* file, const char* field) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/%s", int(pid), file);
  std::FILE* f = std::fopen(path, "r");
  if (!f) return -1;
  char line[256];
  long value = -1;
  size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0) value = std::strtol(line + n, nullptr, 10);
  std::fclose(f);
  return value;
}

long ownPeakKiB(pid_t pid) { return procField(pid, "status", "VmHWM:"); }

// Read while the ended child is still there to be read.
long writeCalls(pid_t pid) { return procField(pid, "io", "syscw:"); }
}  // namespace

int main(int argc, char** argv) {
  const char* dir = nullptr;
  const char* out = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    if (std::strcmp(argv[i], "-C") == 0 && i + 1 < argc) dir = argv[++i];
    else if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) out = argv[++i];
    else if (std::strcmp(argv[i], "--") == 0) { ++i; break; }
    else break;
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: measure [-C DIR] [-o FILE] -- COMMAND ARGS...\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    int fd = out ? open(out, O_WRONLY | O_CREAT | O_TRUNC, 0644) : open("/tmp", O_WRONLY | O_TMPFILE, 0600);
    if (fd < 0 && !out) {  // a file system without O_TMPFILE
      char name[] = "/tmp/measure.XXXXXX";
      fd = mkstemp(name);
      if (fd >= 0) unlink(name);
    }
    if (fd < 0) _exit(127);
    dup2(fd, 1);
    if (dir && chdir(dir) != 0) _exit(127);
    execvp(argv[i], argv + i);
    _exit(127);
  }
  // The reading runs beside the wait, so that the time is not changed by it.
  std::atomic<bool> ended{false};
  std::atomic<long> ownPeak{-1};
  std::thread watcher([&] {
    while (!ended.load()) {
      long now = ownPeakKiB(pid);
      if (now > ownPeak.load()) ownPeak.store(now);
      usleep(1000);
    }
  });
  int status = 0;
  struct rusage usage {};
  siginfo_t info;
  long writes = waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) == 0 ? writeCalls(pid) : -1;
  wait4(pid, &status, 0, &usage);
  ended.store(true);
  watcher.join();
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f %ld %ld %d %ld\n", seconds, usage.ru_maxrss, ownPeak.load(),
              WIFEXITED(status) ? WEXITSTATUS(status) : 128, writes);
  return 0;
}
