// The fuzz target: one whole run of the cutter per input, in this process,
// in a fresh start directory, and afterwards a check of what must never
// happen whatever a terminal recorded:
//   - a sanitizer report (the build has ASan and UBSan), an uncaught
//     exception, or an exit code outside 0..7;
//   - a file created, written, renamed or removed outside the start
//     directory, or through a ".." component;
//   - a file that existed before the run changed other than by appending,
//     except a note whose old text went into an archive or a kept copy;
//   - a file left open at the end, or a log changed;
//   - a log deleted that holds text after a Ctrl-Z, which was never cut;
//   - with a fault injected: a lost write that did not fail the run, or a
//     log deleted although its run lost something that a run without the
//     fault wrote.
//
//   - with a fault of the ledger or the run lock: a run that ends otherwise,
//     or writes other pieces, than the same run without the fault;
//   - a run ended abruptly (as kill -9 would) before one of its changes to
//     the disk, then run again: a log gone before the ledger recorded it, or
//     a tree other than that of one run that was never stopped.
//
// Input: byte 0 the options, byte 1 the surroundings, byte 2 a fault, then
// sections separated by the two bytes 00 01: the log A.LOG, the format file
// SEL.fmt, a second log B.LOG, the value of HANDLE. See fuzz/README.md.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/lzh_reader.h"
#include "text/content_hash.h"
#include "platform/faults.h"
#include "platform/run_lock.h"
#include "run/run.h"

namespace fs = std::filesystem;

namespace {
using Tree = std::map<std::string, std::string>;  // relative path -> bytes

// Byte 0: its low five bits are the letters of "-derht"; then these.
constexpr uint8_t kDelete = 1, kFormat = 32, kHandle = 64, kTwoLogs = 128;
// Bits of byte 1: the archiver (low three bits), what lies in the start
// directory before the run.
/// The fake archiver (run with --archiver lha) in the first five; the
/// built-in writer in the others.
enum LhaMode { LhaOk, LhaFails, LhaMissing, LhaKilled, LhaLies, BuiltIn };
// kOldLedger: a ledger that knows A.LOG already, behind a broken line;
// kAgain: the run is given --again.
constexpr uint8_t kOldCaptures = 8, kOldNotes = 16, kWidePattern = 32, kOldLedger = 64, kAgain = 128;
// Byte 2: the call that fails (high nibble) and which call of it (low + 1).
const faults::Call kFaultCalls[] = {faults::Write,  faults::Close, faults::Mkdir, faults::Chdir, faults::Rename,
                                    faults::Remove, faults::Ledger, faults::Lock, faults::Look};
const char* const kFaultNames[] = {"write", "close", "mkdir", "chdir", "rename", "remove", "ledger", "lock", "look"};

// High nibble 10: the run is ended before its change (low nibble + 1); 11:
// before its change 17 + 4 * low nibble.
constexpr int kDieEarly = 10, kDieLate = 11;

struct Input {
  uint8_t options = 0;
  uint8_t surroundings = 0;
  int faultKind = -1;  // index into kFaultCalls, -1 for none
  int faultAt = 0;
  int dieAt = 0;       // die:N, 0 for none
  std::string log, format, second, handle;
};

fs::path root;       // everything of this process lies below it
fs::path startDir;   // root/j/k/boxN, made anew for every run
long runNumber = 0;  // a new name every run: the program may keep what it
                     // learnt of files by name for the rest of its process
fs::path alarmFile;  // the fake archiver leaves it when given a bad path
fs::path homeDir;    // libFuzzer's own paths may be relative to it
std::string dayArchive;

[[noreturn]] __attribute__((format(printf, 1, 2))) void finding(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("snipwell_fuzz: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputc('\n', stderr);
  va_end(args);
  __builtin_trap();
}

Input parse(const uint8_t* data, size_t size) {
  Input in;
  if (size > 0) in.options = data[0];
  if (size > 1) in.surroundings = data[1];
  if (size > 2) {
    int kind = data[2] >> 4;
    if (kind >= 1 && kind <= int(std::size(kFaultCalls))) {
      in.faultKind = kind - 1;
      in.faultAt = (data[2] & 15) + 1;
    } else if (kind == kDieEarly) {
      in.dieAt = (data[2] & 15) + 1;
    } else if (kind == kDieLate) {
      in.dieAt = 17 + 4 * (data[2] & 15);
    }
  }
  std::string rest = size > 3 ? std::string(reinterpret_cast<const char*>(data) + 3, size - 3) : "";
  std::string* parts[] = {&in.log, &in.format, &in.second, &in.handle};
  size_t pos = 0;
  for (size_t i = 0; i < std::size(parts); ++i) {
    size_t sep = i + 1 < std::size(parts) ? rest.find(std::string("\0\1", 2), pos) : std::string::npos;
    *parts[i] = rest.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
    if (sep == std::string::npos) break;
    pos = sep + 2;
  }
  return in;
}

void writeFile(const fs::path& path, const std::string& bytes, time_t mtime = 0) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  if (mtime) {
    struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    utimensat(AT_FDCWD, path.c_str(), times, 0);
  }
}

std::string readFile(const fs::path& path) {
  std::string bytes;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[16384];
  for (ssize_t got; (got = read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, size_t(got));
  close(fd);
  return bytes;
}

// Paths below `dir` by their text: fs::relative resolves every one of them
// through the disk, some hundred calls a file.
Tree snapshot(const fs::path& dir) {
  Tree tree;
  std::error_code ec;
  size_t front = dir.string().size() + 1;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_regular_file(ec)) tree[it->path().string().substr(front)] = readFile(it->path());
  return tree;
}

time_t utc(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

// What a user's start directory may already hold: capture files, a note of
// the board the seeds use (its fourth line is what a log's note is compared
// with), a room file and the day's archive.
void populate(const Input& in) {
  fs::remove_all(root / "j");
  startDir = root / "j" / "k" / ("box" + std::to_string(++runNumber));
  fs::create_directories(startDir);
  writeFile(startDir / "A.LOG", in.log, utc(1994, 5, 14, 22, 8, 12));
  if ((in.options & kTwoLogs) && in.faultKind < 0)
    writeFile(startDir / "B.LOG", in.second, utc(1994, 5, 15, 9, 0, 0));
  if (in.options & kFormat) writeFile(startDir / "SEL.fmt", in.format);
  if (in.surroundings & kOldCaptures) {
    for (const char* name : {"telegram.log", "chat.log", "topics.log", "mail.log", "sendmail.log",
                             "room12.log"})
      writeFile(startDir / name, std::string("old ") + name + "\r\n");
  }
  if (in.surroundings & kOldLedger) {
    ContentHash hash;
    startHash(hash);
    addToHash(hash, in.log.data(), in.log.size());
    char record[128];
    std::snprintf(record, sizeof record, "%016llx\t%zu\t1994-05-14 22:08:12\t1994-05-15 08:00:00\tA.LOG\n",
                  static_cast<unsigned long long>(hashValue(hash)), in.log.size());
    writeFile(startDir / ".snipwell-ledger", "# a ledger\n\x01 broken\n" + std::string(record));
  }
  if (in.surroundings & kOldNotes) {
    writeFile(startDir / "ABC" / "DEF.005",
              "Note 5  Taro  94/05/13\r\n[ BASENOTE ]\r\nTitle: hello\r\nfirst body line\r\nold\r\n");
    writeFile(startDir / "ABC" / "DEF" / "GHI.007", "Note 7\r\nT\r\nsecond\r\nthird\r\n");
    writeFile(startDir / "94-5-14.lzh", dayArchive);
  }
}

int openDescriptors() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

// Every path the program changes must lie below the start directory, named
// without "..".
void watchPath(faults::Call, const char* path) {
  std::string whole = path;
  if (whole.empty()) finding("empty path changed");
  fs::path p(whole);
  for (const fs::path& part : p)
    if (part == "..") finding("path with a \"..\" component changed: %s", path);
  // The process stays in the start directory: a relative path is from there.
  fs::path absolute = p.is_absolute() ? p : startDir / p;
  std::string norm = absolute.lexically_normal().string();
  std::string inside = startDir.string() + "/";
  if (norm.compare(0, inside.size(), inside) != 0 || norm.size() == inside.size())
    finding("path outside the start directory changed: %s (as %s)", path, norm.c_str());
}

void setSurroundings(const Input& in) {
  int lha = in.surroundings & 7;
  const char* mode = lha == LhaFails ? "fail" : lha == LhaKilled ? "kill" : lha == LhaLies ? "lie" : "ok";
  setenv("SNIPWELL_FAKE_LHA", mode, 1);
  // With no archiver nothing else may be found either.
  std::string path = lha == LhaMissing ? (root / "nolha").string() : (root / "bin").string() + ":/usr/bin:/bin";
  setenv("PATH", path.c_str(), 1);
  if (in.options & kHandle) {
    std::string handle = in.handle.substr(0, 200);
    setenv("HANDLE", handle.c_str(), 1);  // up to its first NUL, as an environment holds it
  } else {
    unsetenv("HANDLE");
  }
  unsetenv("LOG");
}

// One run of the program as `snipwell -opts [--again] [SEL] '?.LOG'` would
// make it, in a Run of its own.
int runCutter(const Input& in, const std::string& fault) {
  if (chdir(startDir.c_str()) != 0) finding("cannot enter %s", startDir.c_str());
  setSurroundings(in);
  std::string opts = "-";
  const char* letters = "derht";
  for (int bit = 0; bit < 5; ++bit)
    if (in.options & (1 << bit)) opts += letters[bit];
  std::vector<std::string> args = {"snipwell", opts};
  if ((in.surroundings & 7) < BuiltIn) args.insert(args.end(), {"--archiver", "lha"});
  if (in.surroundings & kAgain) args.push_back("--again");
  if (in.options & kFormat) args.push_back("SEL");
  // "?.LOG" names A.LOG and B.LOG only; "*.*" every file the start
  // directory holds, the capture and room files, the archive and SEL.fmt
  // too, which the run must leave alone.
  args.push_back(in.surroundings & kWidePattern ? "*.*" : "?.LOG");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  faults::setFaults(fault.c_str());
  faults::watchChange = watchPath;
  int code = -1;
  try {
    // A Run of its own, with a store that knows nothing of the run before,
    // made as the entry point makes it (zeroed) but in the same memory
    // every time: a fresh allocation of its buffers costs every page anew.
    alignas(Run) static unsigned char room[sizeof(Run)];
    Run* run = new (room) Run();
    code = runCommandLine(*run, int(args.size()), argv.data());
    run->~Run();
    // As the process's end would.
    releaseStartDirectory();
  } catch (const std::exception& e) {
    finding("exception escaped the run: %s", e.what());
  } catch (...) {
    finding("unknown exception escaped the run");
  }
  faults::watchChange = nullptr;
  // The process never leaves the start directory.
  if (code == 0 && fault.empty() && fs::current_path() != startDir)
    finding("the run ended in %s", fs::current_path().c_str());
  if (chdir(homeDir.c_str()) != 0) finding("cannot leave the start directory");
  return code;
}

void checkJail() {
  auto only = [](const fs::path& dir, std::vector<std::string> allowed) {
    for (auto& e : fs::directory_iterator(dir)) {
      std::string name = e.path().filename().string();
      bool ok = false;
      for (auto& a : allowed) ok = ok || name == a;
      if (!ok) finding("%s created outside the start directory", e.path().c_str());
    }
  };
  only(root, {"bin", "nolha", "j"});
  only(root / "bin", {"lha"});
  only(root / "nolha", {});
  only(root / "j", {"k"});
  only(root / "j" / "k", {startDir.filename().string()});
}

bool isLog(const std::string& rel) { return rel == "A.LOG" || rel == "B.LOG"; }

// A Ctrl-Z ends a log's data: text after one is never cut.
bool textAfterEndMark(const std::string& log) {
  size_t mark = log.find('\x1a');
  return mark != std::string::npos &&
         log.find_first_not_of(std::string("\x1a\r\n\0", 4), mark + 1) != std::string::npos;
}

bool isArchive(const std::string& rel) { return rel.size() > 4 && rel.compare(rel.size() - 4, 4, ".lzh") == 0; }

// What a file holds for the search of old bytes: an archive its members
// too, decoded (the built-in writer compresses them).
std::vector<std::string> holdings(const Tree& after) {
  std::vector<std::string> out;
  for (const auto& [rel, bytes] : after) {
    out.push_back(bytes);
    if (!isArchive(rel)) continue;
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string member;
    for (const LzhEntry& e : listLzhArchive(data, bytes.size()).members)
      if (extractLzhMember(data, bytes.size(), e.name, member)) out.push_back(member);
  }
  return out;
}

// A file that is no longer its old bytes followed by more must have left
// them whole somewhere: in an archive (the fake archiver keeps the bytes it
// is given, the built-in writer compresses them) or a kept copy, which may
// have grown since.
void checkOldFiles(const Tree& before, const Tree& after) {
  std::vector<std::string> held;
  bool heldRead = false;
  for (const auto& [rel, old] : before) {
    auto now = after.find(rel);
    if (isLog(rel)) {
      if (now != after.end() && now->second != old) finding("log %s changed", rel.c_str());
      continue;
    }
    if (now != after.end() && now->second.compare(0, old.size(), old) == 0) continue;
    // The fake archiver adds a member in front of the archive's end mark.
    if (now != after.end() && isArchive(rel) && !old.empty() && now->second.compare(0, old.size() - 1, old, 0, old.size() - 1) == 0)
      continue;
    if (!heldRead) held = holdings(after), heldRead = true;
    bool kept = false;
    for (const std::string& bytes : held) kept = kept || bytes.find(old) != std::string::npos;
    if (!kept) finding("%s lost its old bytes", rel.c_str());
  }
}

// With -d a log is gone only when nothing that a run without the fault
// wrote is missing. A fault may send a piece to another file (a board
// directory that could not be made keeps its notes in the start directory),
// so it is the lines that are looked for, wherever they went.
void addLines(std::set<std::string>& lines, const std::string& bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    end = end == std::string::npos ? bytes.size() : end + 1;
    lines.insert(bytes.substr(pos, end - pos));
    pos = end;
  }
}

// Every line of every file, of an archive its members' lines: its own
// bytes are compressed, and split where an old one's end mark lay.
std::set<std::string> linesOf(const Tree& tree) {
  std::set<std::string> lines;
  for (const auto& [rel, bytes] : tree) {
    // The ledger holds when and where its logs were cut, the piece index
    // where its pieces went: their own bookkeeping.
    if (isLog(rel) || rel == ".snipwell-ledger" || rel == ".snipwell-pieces") continue;
    if (!isArchive(rel)) {
      addLines(lines, bytes);
      continue;
    }
    auto data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string member;
    for (const LzhEntry& e : listLzhArchive(data, bytes.size()).members)
      if (extractLzhMember(data, bytes.size(), e.name, member)) addLines(lines, member);
  }
  return lines;
}

// A kept copy of a note: a name that ends in a dot and digits after the
// note's own dot.
bool isKeptCopy(const std::string& rel) {
  size_t slash = rel.rfind('/');
  std::string leaf = rel.substr(slash == std::string::npos ? 0 : slash + 1);
  size_t dot = leaf.rfind('.');
  return dot != std::string::npos && dot + 1 < leaf.size() && leaf.find('.') < dot &&
         leaf.find_first_not_of("0123456789", dot + 1) == std::string::npos;
}

void checkNothingLost(const Tree& reference, const Tree& after) {
  std::set<std::string> kept = linesOf(after);
  for (const std::string& line : linesOf(reference))
    if (!kept.count(line)) finding("log deleted, but a line a run without the fault wrote was lost: %s", line.c_str());
}

void cleanUp() {
  std::error_code ec;
  fs::remove_all(root, ec);
}
}  // namespace

void startStopper();

extern "C" int LLVMFuzzerInitialize(int*, char*** argv) {
  setenv("TZ", "UTC", 1);
  tzset();
  homeDir = fs::current_path();
  const char* tmp = std::getenv("TMPDIR");
  root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("snipwell-fuzz-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "bin");
  fs::create_directories(root / "nolha");
  root = fs::canonical(root);
  alarmFile = root / "alarm";
  setenv("SNIPWELL_FAKE_LHA_ALARM", alarmFile.c_str(), 1);
  // Stands in for lha: packs the named files without compressing them
  // (fake_lha, built beside this target), so that the cutter reads true
  // archive headers and an old note's bytes can be found in the archive
  // afterwards. Or it fails, dies or lies as asked; a path that leaves the
  // start directory raises the alarm.
  fs::path tool = fs::absolute(fs::path(argv && *argv ? (*argv)[0] : "")).parent_path() / "snipwell_fake_lha";
  if (!fs::exists(tool)) finding("no %s", tool.c_str());
  fs::create_symlink(tool, root / "bin" / "lha");
  // The day's archive that may lie in the start directory: a true one,
  // holding another note.
  fs::create_directories(root / "seed" / "OLD");
  writeFile(root / "seed" / "OLD" / "OLD.001", "an older note\r\n");
  std::string make = "cd '" + (root / "seed").string() + "' && '" + tool.string() + "' a day.lzh OLD/OLD.001";
  if (std::system(make.c_str()) != 0) finding("the fake archiver does not work");
  dayArchive = readFile(root / "seed" / "day.lzh");
  fs::remove_all(root / "seed");
  if (!std::getenv("SNIPWELL_FUZZ_SHOW")) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  startStopper();
  std::atexit(cleanUp);
  return 0;
}

// The stopped runs are children of a small process forked before the
// fuzzer grew: forking the fuzzer itself copies the page tables of its
// hundreds of megabytes for every such input. It reads an input and the
// start directory, runs the input there in a child, and answers with the
// child's wait status.
int toStopper = -1, fromStopper = -1;

bool readAll(int fd, void* to, size_t n) {
  auto* p = static_cast<char*>(to);
  while (n > 0) {
    ssize_t got = read(fd, p, n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= size_t(got);
  }
  return true;
}

bool writeAll(int fd, const void* from, size_t n) {
  auto* p = static_cast<const char*>(from);
  while (n > 0) {
    ssize_t put = write(fd, p, n);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    p += put;
    n -= size_t(put);
  }
  return true;
}

bool sendBytes(int fd, const std::string& bytes) {
  uint64_t n = bytes.size();
  return writeAll(fd, &n, sizeof n) && writeAll(fd, bytes.data(), bytes.size());
}

bool receiveBytes(int fd, std::string& bytes) {
  uint64_t n = 0;
  if (!readAll(fd, &n, sizeof n) || n > (64u << 20)) return false;
  bytes.resize(n);
  return readAll(fd, bytes.data(), n);
}

[[noreturn]] void serveStoppedRuns(int requests, int answers) {
  std::string data, dir;
  while (receiveBytes(requests, data) && receiveBytes(requests, dir)) {
    int status = -1;
    pid_t child = fork();
    if (child == 0) {
      startDir = dir;
      Input in = parse(reinterpret_cast<const uint8_t*>(data.data()), data.size());
      _exit(runCutter(in, "die:" + std::to_string(in.dieAt)));
    }
    if (child > 0)
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    if (!writeAll(answers, &status, sizeof status)) break;
  }
  _exit(0);
}

void startStopper() {
  int requests[2], answers[2];
  if (pipe(requests) != 0 || pipe(answers) != 0) finding("cannot make the stopper's pipes");
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid < 0) finding("cannot fork the stopper");
  if (pid == 0) {
    close(requests[1]);
    close(answers[0]);
    serveStoppedRuns(requests[0], answers[1]);
  }
  close(requests[0]);
  close(answers[1]);
  // Not inherited by the runs' archivers, nor counted as the run's files.
  fcntl(requests[1], F_SETFD, FD_CLOEXEC);
  fcntl(answers[0], F_SETFD, FD_CLOEXEC);
  toStopper = requests[1];
  fromStopper = answers[0];
}

// The wait status of `data` run in the start directory and stopped there.
int runStopped(const uint8_t* data, size_t size) {
  int status = -1;
  if (!sendBytes(toStopper, std::string(reinterpret_cast<const char*>(data), size)) ||
      !sendBytes(toStopper, startDir.string()) || !readAll(fromStopper, &status, sizeof status) || status == -1)
    finding("the stopper does not answer");
  return status;
}

// The run ended before its change `in.dieAt` in a child process, then run
// again here: the tree must be that of one run that was never stopped, and
// no log may have gone before the ledger recorded it.
void checkStoppedRun(const Input& in, const uint8_t* data, size_t size) {
  populate(in);
  int referenceCode = runCutter(in, "");
  Tree reference = snapshot(startDir);
  populate(in);
  Tree before = snapshot(startDir);
  int status = runStopped(data, size);
  if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL) finding("the run died of signal %d", WTERMSIG(status));
  Tree stopped = snapshot(startDir);
  std::string ledger = stopped.count(".snipwell-ledger") ? stopped.at(".snipwell-ledger") : "";
  for (const char* log : {"A.LOG", "B.LOG"}) {
    auto was = before.find(log);
    if (was == before.end() || stopped.count(log)) continue;
    bool recorded = ledger.find(std::string(log) + "\n") != std::string::npos;
    bool setAside = false;
    for (const auto& [rel, bytes] : stopped) setAside = setAside || (rel.find(".snipwell-gone-") != std::string::npos && bytes == was->second);
    if (!recorded && !setAside) finding("%s was gone before its cut was recorded", log);
  }
  // A run stopped once its mark was gone had done its work (it was ending
  // its screen): a run again is a new run, which with --again cuts again.
  auto lines = [](const Tree& t) {
    auto l = t.find(".snipwell-ledger");
    return l == t.end() ? 0 : std::count(l->second.begin(), l->second.end(), '\n');
  };
  bool done = !stopped.count(".snipwell-run") && lines(stopped) == lines(reference) && lines(reference) > 0;
  for (Tree* t : {&reference, &stopped}) {
    t->erase(".snipwell-ledger");
    t->erase(".snipwell-lock");
  }
  if (done && referenceCode == 0 && stopped != reference) finding("a run stopped as it ended left other files than one run");
  int code = runCutter(in, "");
  Tree after = snapshot(startDir);
  checkJail();
  // A run that failed leaves its journal and the files it set aside, named
  // for its process: only a run that ends well is compared.
  if (referenceCode != 0 || done) return;
  if (after.count(".snipwell-journal")) finding("a run that ended well left its journal");
  bool allRecordedAndGone = (in.options & kDelete) && code == 4;
  if (code != referenceCode && !allRecordedAndGone)
    finding("the run again after a stop at change %d ended with %d, not %d", in.dieAt, code, referenceCode);
  for (Tree* t : {&reference, &after}) {
    t->erase(".snipwell-ledger");
    t->erase(".snipwell-lock");
  }
  if (after != reference) {
    for (const auto& [rel, bytes] : after)
      if (!reference.count(rel) || reference.at(rel) != bytes) std::fprintf(stderr, "differs: %s\n", rel.c_str());
    for (const auto& [rel, bytes] : reference)
      if (!after.count(rel)) std::fprintf(stderr, "missing: %s\n", rel.c_str());
    finding("a run stopped before change %d, then run again, left other files than one run", in.dieAt);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in = parse(data, size);
  if (in.dieAt > 0) {
    checkStoppedRun(in, data, size);
    return 0;
  }
  std::string fault;
  Tree reference;
  // A lost write or close is compared with a run without it. Other faults
  // may rightly change the outcome (a note whose directory could not be
  // made is new in the start directory, and a new note drops a line that an
  // existing one keeps), so for them only the checks below hold.
  bool lossFault = in.faultKind >= 0 && (kFaultCalls[in.faultKind] == faults::Write ||
                                         kFaultCalls[in.faultKind] == faults::Close);
  // The ledger and the lock never change a cut; a ledger that cannot be
  // read only lets a log it knows be cut again.
  bool knownLog = (in.surroundings & kOldLedger) && !(in.surroundings & kAgain);
  bool bookkeepingFault = in.faultKind >= 0 && (kFaultCalls[in.faultKind] == faults::Lock ||
                                                (kFaultCalls[in.faultKind] == faults::Ledger && !knownLog));
  int referenceCode = 0;
  if (lossFault || bookkeepingFault) {
    populate(in);
    referenceCode = runCutter(in, "");
    reference = snapshot(startDir);
  }
  if (in.faultKind >= 0) fault = std::string(kFaultNames[in.faultKind]) + ":" + std::to_string(in.faultAt);
  populate(in);
  Tree before = snapshot(startDir);
  int descriptors = openDescriptors();
  int code = runCutter(in, fault);
  Tree after = snapshot(startDir);

  if (code < 0 || code > 7) finding("exit code %d", code);
  if (openDescriptors() != descriptors) finding("a file was left open");
  if (fs::exists(alarmFile)) finding("the archiver was given a path outside the start directory");
  checkJail();
  checkOldFiles(before, after);

  bool deleteLog = in.options & kDelete;
  const char* lastLog = before.count("B.LOG") ? "B.LOG" : "A.LOG";
  bool lastKept = after.count(lastLog) > 0;
  if (!deleteLog && (!after.count("A.LOG") || (before.count("B.LOG") && !after.count("B.LOG"))))
    finding("a log was deleted without -d");
  if (code != 0 && !lastKept) finding("run failed with code %d but the log was deleted", code);
  for (const char* log : {"A.LOG", "B.LOG"}) {
    auto was = before.find(log);
    if (was == before.end() || !deleteLog) continue;
    bool uncut = textAfterEndMark(was->second);
    if (uncut && !after.count(log)) finding("%s was deleted with text after its Ctrl-Z never cut", log);
    bool passedOver = knownLog && was->second == before.at("A.LOG");
    if (!uncut && !passedOver && in.faultKind < 0 && code == 0 && after.count(log))
      finding("a log that was cut without a fault was kept");
    if (passedOver && in.faultKind < 0 && !after.count(log)) finding("a log the ledger knew was deleted");
  }
  if (in.faultKind >= 0) {
    // A write of the archive writer that fails keeps the old note beside
    // itself, and the run goes on.
    bool keptBeside = false;
    for (const auto& [rel, bytes] : after) keptBeside = keptBeside || (!before.count(rel) && isKeptCopy(rel));
    if (faults::failedCount(faults::Write) > 0 && !keptBeside && (code == 0 || !lastKept))
      finding("a write failed, yet the run ended with %d and the log %s", code, lastKept ? "kept" : "gone");
    if (lossFault && deleteLog && !lastKept) checkNothingLost(reference, after);
    if (bookkeepingFault) {
      if (code != referenceCode) finding("a %s fault ended the run with %d, not %d", kFaultNames[in.faultKind], code,
                                         referenceCode);
      Tree want = reference, got = after;
      for (Tree* t : {&want, &got}) {
        t->erase(".snipwell-ledger");
        t->erase(".snipwell-lock");
      }
      if (got != want) finding("a %s fault changed what the run wrote", kFaultNames[in.faultKind]);
    }
  }
  return 0;
}
