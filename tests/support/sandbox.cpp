/*
 * Runs a command-line program as a child process inside a throwaway directory and collects its
 * exit code and output, with helpers that build the bytes tests feed in and expect back. The
 * foreground run variants end in runProgramIn, which reads both output streams through pipes until
 * they close; start and BackgroundRun::finish split the same work in two, with files in place of
 * pipes. Both paths prepare arguments and environment through ExecArguments before forking. The
 * directory lives exactly as long as its Sandbox object, so results must be read before that is
 * destroyed.
 */
#include "support/sandbox.h"

#include <fcntl.h>
#include <iconv.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "run/ledger.h"

namespace fs = std::filesystem;

// Namespace-scope const arrays are private to their source file by default; the extern
// declarations in the included header are what let the tests link to these.
const char kLedgerFile[] = ".snipwell-ledger";
const char kLockFile[] = ".snipwell-lock";
const char kJournalFile[] = ".snipwell-journal";
const char kRunMarkFile[] = ".snipwell-run";
const char kPiecesFile[] = ".snipwell-pieces";

const char kBanner[] = "Fennick for Ostrel and Tarsk(Ostrel shell) Version 2.54p1\n\n";

const char kUsage[] =
    "prompt>Snipwell [<-derht>] <Logfile>\n"
    "  -d             Delete Log after Logcutting\n"
    "  -e             Log without ESCsequence MODE\n"
    "  -r             Display Cutting Log\n"
    "  -h             Hide Status for cutting\n"
    "  -t             Logcut TalkRoom\n"
    "  Logfile        Script Logfile\n";

// The environment is looked up on each call, so one compiled test suite can be pointed at another
// binary. The override does not reach runWithFault, which takes its path from faultyProgramPath.
const char* programPath() {
  const char* override = std::getenv("SNIPWELL_UNDER_TEST");
  return override ? override : SNIPWELL_BINARY;
}

const char* faultyProgramPath() { return SNIPWELL_FAULTY_BINARY; }

namespace {
RunResult runProgramIn(const char* program, const std::string& where, const std::vector<std::string>& args,
                       const std::vector<std::string>& env);
}

// timegm reads the fields as UTC whatever the zone of the machine, matching the TZ=UTC that the
// program is given by default. struct tm counts years from 1900 and months from 0, so May 1994 is
// stored as 94 and 4.
time_t testTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return timegm(&t);
}

// Fields are padded with blanks, not zeros, and seconds are rounded down to an even number:
// 22:08:13 on 14 May 1994 gives "1994- 5-14 22: 8:12".
std::string stampLine(int year, int month, int day, int hour, int minute, int second) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%s    TIME: %4d-%2d-%2d %2d:%2d:%2d   %s\r\n", "\x81\xa1\x81\xa1\x81\xa1",
                year, month, day, hour, minute, second / 2 * 2, "\x81\xa1\x81\xa1\x81\xa1");
  return buf;
}

std::string sj(const std::string& utf8) {
  iconv_t cd = iconv_open("SHIFT_JIS", "UTF-8");
  if (cd == iconv_t(-1)) throw std::runtime_error("no Shift-JIS converter");
  // iconv advances the pointers and lowers the counts as it goes, so the unused space tells the
  // final length. For "電文", 6 bytes of UTF-8, the buffer is 20 bytes, 16 stay free and the result
  // is cut to 4.
  std::string out(utf8.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t inLeft = utf8.size();
  char* o = out.data();
  size_t outLeft = out.size();
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
    iconv_close(cd);
    throw std::runtime_error("not convertible to Shift-JIS: " + utf8);
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Each "\n" gets a "\r", even one that already has it, so pass text with bare line feeds only.
std::string dos(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

Sandbox::Sandbox() {
  // mkdtemp replaces the X's in place, so it needs a writable string. Resolving symbolic links
  // afterwards gives dir_ the directory's real path.
  std::string tmpl = (fs::temp_directory_path() / "snipwell-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = fs::canonical(tmpl).string();
}

Sandbox::~Sandbox() {
  std::error_code ec;
  // Read-only directories made by a test must not keep their contents.
  for (auto it = fs::recursive_directory_iterator(dir_, ec); !ec && it != fs::end(it); it.increment(ec))
    if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(dir_, ec);
}

void Sandbox::write(const std::string& rel, const std::string& bytes, time_t mtime) {
  fs::path p = path(rel);
  fs::create_directories(p.parent_path());
  // The temporary stream is closed at the end of this statement. The date must be set after that,
  // since a later flush would replace it with the current time.
  std::ofstream(p, std::ios::binary) << bytes;
  struct utimbuf times {mtime, mtime};
  utime(p.c_str(), &times);
}

void Sandbox::mkdir(const std::string& rel) { fs::create_directories(path(rel)); }

RunResult Sandbox::run(const std::vector<std::string>& args, const std::vector<std::string>& env,
                       const std::string& cwd) const {
  return runProgramIn(programPath(), cwd.empty() ? dir_ : path(cwd), args, env);
}

RunResult Sandbox::runWithFault(const std::string& fault, const std::vector<std::string>& args,
                                const std::vector<std::string>& env) const {
  std::vector<std::string> all = env;
  all.push_back("SNIPWELL_FAULT=" + fault);
  return runProgramIn(faultyProgramPath(), dir_, args, all);
}

namespace {
const char kSetpriv[] = "/usr/bin/setpriv";
}  // namespace

RunResult Sandbox::runAs(unsigned uid, const std::vector<std::string>& args) const {
  std::string id = std::to_string(uid);
  // setpriv takes its own options first, then the program and its arguments. Clearing the
  // supplementary groups keeps the caller's group rights from carrying over to the new user.
  std::vector<std::string> all = {"--reuid=" + id, "--regid=" + id, "--clear-groups", programPath()};
  all.insert(all.end(), args.begin(), args.end());
  return runProgramIn(kSetpriv, dir_, all, {});
}

bool Sandbox::canRunAsAnotherUser() { return geteuid() == 0 && access(kSetpriv, X_OK) == 0; }

namespace {
// PATH, TZ=UTC and `env`; a PATH or TZ given in `env` replaces the default one.
std::vector<std::string> programEnvironment(const std::vector<std::string>& env) {
  std::vector<std::string> envStore;
  for (std::string fallback : {std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"),
                               std::string("TZ=UTC")}) {
    // The key keeps its "=", so "PATH=" is not mistaken for a longer name such as "PATHEXT=". With
    // env {"TZ=Asia/Tokyo"} the result is the default PATH followed by that TZ.
    std::string key = fallback.substr(0, fallback.find('=') + 1);
    bool given = std::any_of(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(key, 0) == 0; });
    if (!given) envStore.push_back(fallback);
  }
  envStore.insert(envStore.end(), env.begin(), env.end());
  return envStore;
}

// execve's argv and envp, and the strings they point into.
struct ExecArguments {
  // argv and envp point into these strings, so both vectors must be complete before the first
  // pointer is taken; growing them later could move the characters. For the same reason a copy of
  // this struct would still point into the original.
  std::vector<std::string> argStore, envStore;
  std::vector<char*> argv, envp;
  ExecArguments(const char* program, const std::vector<std::string>& args, const std::vector<std::string>& env)
      : argStore{program}, envStore(programEnvironment(env)) {
    argStore.insert(argStore.end(), args.begin(), args.end());
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
};

RunResult runProgramIn(const char* program, const std::string& where, const std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) throw std::runtime_error("pipe failed");
  ExecArguments exec(program, args, env);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // The child leaves through _exit on failure, so it neither flushes stdio buffers inherited
    // from the test process nor runs its exit handlers. Because chdir comes before execve, a
    // relative program path would be resolved from `where`; execve does not search PATH.
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    close(outPipe[0]);
    close(errPipe[0]);
    if (chdir(where.c_str()) != 0) _exit(127);
    execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    _exit(127);
  }
  // The parent must drop its write ends, or the pipes would never report end of file and the loop
  // below would not finish.
  close(outPipe[1]);
  close(errPipe[1]);
  RunResult result;
  struct pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  char buf[65536];
  // Both pipes are drained together: reading one to its end first could hang once the program
  // fills the other and blocks. A finished pipe gets descriptor -1, which poll ignores.
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buf, size_t(n));
      }
    }
  }
  int status = 0;
  // Waiting comes after the draining, since a program blocked on a full pipe would never exit. An
  // exit with 2 gives code 2, a death by signal 9 gives 137.
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}
}  // namespace

std::map<std::string, std::string> Sandbox::files() const {
  std::map<std::string, std::string> out;
  for (auto& e : fs::recursive_directory_iterator(dir_)) {
    if (!e.is_regular_file()) continue;
    // Only the last path component is compared, so bookkeeping files in subdirectories are left
    // out too.
    std::string leaf = e.path().filename().string();
    if (leaf == kLedgerFile || leaf == kLockFile || leaf == kJournalFile || leaf == kRunMarkFile ||
        leaf == kPiecesFile)
      continue;
    std::string rel = fs::relative(e.path(), dir_).string();
    out[rel] = read(rel);
  }
  return out;
}

// A file that cannot be opened reads as an empty string; use exists to tell a missing file from an
// empty one.
std::string Sandbox::read(const std::string& rel) const {
  std::ifstream in(path(rel), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Sandbox::exists(const std::string& rel) const { return fs::exists(path(rel)); }

BackgroundRun Sandbox::start(const std::vector<std::string>& args, const std::vector<std::string>& env) const {
  BackgroundRun run;
  // Sending the output to files means nobody has to read while the program runs, and keeping them
  // out of dir_ keeps them out of files().
  char outDir[] = "/tmp/snipwell-bg-XXXXXX";
  if (!mkdtemp(outDir)) throw std::runtime_error("mkdtemp failed");
  run.outDir = outDir;
  ExecArguments exec(programPath(), args, env);
  std::string out = run.outDir + "/out", err = run.errPath();
  run.pid = fork();
  if (run.pid < 0) throw std::runtime_error("fork failed");
  if (run.pid == 0) {
    int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int devnull = open("/dev/null", O_RDONLY);
    if (o < 0 || e < 0 || devnull < 0) _exit(127);
    dup2(o, 1);
    dup2(e, 2);
    dup2(devnull, 0);
    if (chdir(dir_.c_str()) != 0) _exit(127);
    execve(exec.argv[0], exec.argv.data(), exec.envp.data());
    _exit(127);
  }
  return run;
}

// Call this once per run: it reaps the process and deletes outDir. The files are read only after
// the wait, when the program has finished writing.
RunResult BackgroundRun::finish() {
  RunResult result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  auto slurp = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  result.out = slurp(outDir + "/out");
  result.err = slurp(errPath());
  std::error_code ec;
  fs::remove_all(outDir, ec);
  return result;
}

// Lines that parseLedgerLine rejects are skipped, and accepted ones are returned as raw text
// without their line feed. A last line lacking one still counts: in "a\nb" the second search finds
// nothing, so the line ends at size 3. No ledger gives an empty list.
std::vector<std::string> ledgerRecords(const Sandbox& box) {
  std::vector<std::string> out;
  std::string text = box.read(kLedgerFile);
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    if (nl == std::string::npos) nl = text.size();
    LedgerEntry entry;
    if (parseLedgerLine(text.data() + at, nl - at, entry)) out.push_back(text.substr(at, nl - at));
    at = nl + 1;
  }
  return out;
}
