// The fuzz target of --export: a collection made of the input (capture
// files, a room file, a board directory with a note, and a piece index
// whose offsets and fields may be anything), exported in each format by a
// whole run of the program in this process. Checks, whatever the files and
// the index hold:
//   - a sanitizer report, an uncaught exception, a file left open;
//   - a file made, changed or removed anywhere but in the export's DIR;
//   - a line of pieces.jsonl that is no JSON object (a strict parser here),
//     or that is not UTF-8;
//   - a mailbox that does not begin with a "From " line, a "From " line
//     that is not after an empty line (a body line left unescaped), a
//     header that is not printable ASCII or not "Name: value", or a message
//     count other than the pieces pieces.jsonl has of its file;
//   - a file of the text mirror, or a name in it, that is not UTF-8.
//
// Input: byte 0 flags (1: "\n" of the files written as CR LF; 2: HANDLE
// set; 4: the texts section added to the index as lines of its own), then
// sections split by the bytes 00 01: telegram.log, chat.log, mail.log,
// sendmail.log, the room file, the board directory's name, the note, the
// index's records (6 bytes each, see addRecords), texts for the records'
// fields (split at TAB), HANDLE.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/run_lock.h"
#include "run/run.h"
#include "store/piece_index.h"

namespace fs = std::filesystem;

namespace {
using Tree = std::map<std::string, std::string>;

enum Section { Telegram, Chat, Mail, SentMail, Room, BoardName, Note, Records, Texts, Handle, SectionCount };
constexpr uint8_t kDos = 1, kHandle = 2, kRawTexts = 4;
const char* const kFormats[] = {"text", "mbox", "jsonl"};

fs::path root, startDir, homeDir;
unsigned long inputs = 0;

[[noreturn]] void finding(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::fprintf(stderr, "snipwell_fuzz_export: ");
  std::vfprintf(stderr, format, args);
  std::fprintf(stderr, "\n");
  va_end(args);
  __builtin_trap();
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
  if (!out) finding("cannot write %s", p.c_str());
}

// Every file below `dir` but the run's own bookkeeping, by its path.
Tree snapshot(const fs::path& dir) {
  Tree t;
  for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), dir).string();
    if (rel == ".snipwell-lock") continue;
    t[rel + (it->is_directory() ? "/" : "")] = it->is_regular_file() ? readFile(it->path()) : "";
  }
  return t;
}

int openDescriptors() {
  int n = 0;
  for (auto& e : fs::directory_iterator("/proc/self/fd")) n += e.path().filename() != "." ? 1 : 0;
  return n;
}

// A name the file system takes as one entry, kept as hostile as it can be.
std::string entryName(std::string name, const char* empty) {
  for (char& c : name)
    if (c == '/' || c == '\0') c = '_';
  if (name.size() > 100) name.resize(100);
  if (name.empty() || name == "." || name == "..") name = empty + name;
  return name;
}

std::string dosText(const std::string& text, bool dos) {
  if (!dos) return text;
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::vector<std::string> splitAt(const std::string& s, char sep) {
  std::vector<std::string> parts(1);
  for (char c : s) {
    if (c == sep) parts.emplace_back();
    else parts.back() += c;
  }
  return parts;
}

// Each 6 bytes a record: kind, the file (of `paths`), then two bytes of
// offset (high bit set: the line start of that number in the file, past
// its end the file's size plus the low byte; else the number itself), the
// run, and which fields come from `texts` (1 note, 2 to, 4 subject, 8 the
// date, 16 the path itself).
std::string records(const std::string& bytes, const std::vector<std::string>& paths, const Tree& files,
                    const std::vector<std::string>& texts) {
  std::string index = kPieceIndexHeading;
  auto text = [&](size_t i) { return i < texts.size() ? texts[i] : std::string(); };
  for (size_t at = 0; at + 6 <= bytes.size(); at += 6) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    PieceRecord r;
    r.kind = PieceKind(b[0] % 8);
    r.path = paths[b[1] % paths.size()];
    auto file = files.find(r.path);
    const std::string content = file == files.end() ? std::string() : file->second;
    if (b[2] & 0x80) {
      size_t wanted = b[2] & 0x7f, line = 0, offset = 0;
      while (line < wanted && offset < content.size()) {
        size_t nl = content.find('\n', offset);
        offset = nl == std::string::npos ? content.size() : nl + 1;
        ++line;
      }
      r.offset = line < wanted ? content.size() + b[3] : offset;
    } else {
      r.offset = uint64_t(b[2]) << 8 | b[3];
    }
    r.run = b[4];
    r.date = "1994-05-14 22:08:12";
    if (b[5] & 1) r.note = paths.back();
    if (b[5] & 2) r.to = text(0);
    if (b[5] & 4) r.subject = text(1);
    if (b[5] & 8) r.date = text(2);
    if (b[5] & 16) r.path = text(3);
    if (r.path.empty()) continue;
    appendPieceRecord(r, index);
  }
  return index;
}

// Writes the collection; its files by their paths from the start directory.
Tree populate(const std::vector<std::string>& sections, uint8_t flags) {
  fs::remove_all(startDir);
  fs::create_directories(startDir);
  bool dos = flags & kDos;
  Tree files;
  const char* captures[] = {"telegram.log", "chat.log", "mail.log", "sendmail.log"};
  for (int s = Telegram; s <= SentMail; ++s)
    if (!sections[s].empty()) files[captures[s]] = dosText(sections[s], dos);
  files["room" + entryName(sections[BoardName].substr(0, 8), "1") + ".log"] = dosText(sections[Room], dos);
  // Any name but one of the files, the export's own or the run's.
  std::string board = entryName(sections[BoardName], "B");
  std::string upper;
  for (char c : board) upper += char(std::toupper(static_cast<unsigned char>(c)));
  if (files.count(board) || upper.compare(0, 3, "OUT") == 0 || upper.compare(0, 4, ".OUT") == 0 ||
      upper.compare(0, 9, ".SNIPWELL") == 0)
    board = "B" + board;
  fs::create_directories(startDir / board);
  files[board + "/N.001"] = dosText(sections[Note], dos);
  std::vector<std::string> paths;
  // The note last, where a record's note= finds it.
  std::string notePath = board + "/N.001";
  for (const auto& [path, bytes] : files)
    if (path != notePath) paths.push_back(path);
  paths.push_back(notePath);
  std::vector<std::string> texts = splitAt(sections[Texts], '\t');
  std::string index = records(sections[Records], paths, files, texts);
  if (flags & kRawTexts) index += sections[Texts] + "\n";
  for (const auto& [path, bytes] : files) writeFile(startDir / path, bytes);
  writeFile(startDir / kPieceIndexName, index);
  return files;
}

int runExport(const char* format, const std::string& handle, bool withHandle) {
  if (chdir(startDir.c_str()) != 0) finding("cannot enter %s", startDir.c_str());
  if (withHandle) setenv("HANDLE", handle.substr(0, 200).c_str(), 1);
  else unsetenv("HANDLE");
  // What the export tells the user (bytes shown as U+FFFD) is no finding.
  int saved = std::getenv("SNIPWELL_FUZZ_SHOW") ? -1 : dup(2);
  if (saved >= 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  std::string args[] = {"snipwell", "--export", format, "OUT"};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
  int code = -1;
  try {
    alignas(Run) static unsigned char room[sizeof(Run)];
    Run* run = new (room) Run();
    code = runCommandLine(*run, 4, argv);
    run->~Run();
    releaseStartDirectory();
  } catch (const std::exception& e) {
    finding("exception escaped the export: %s", e.what());
  } catch (...) {
    finding("unknown exception escaped the export");
  }
  if (saved >= 0) {
    dup2(saved, 2);
    close(saved);
  }
  if (chdir(homeDir.c_str()) != 0) finding("cannot leave the start directory");
  return code;
}

// Well-formed UTF-8: no overlong form, no surrogate, nothing past U+10FFFF.
bool utf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : c >= 0xc2 && c <= 0xdf ? 2 : c >= 0xe0 && c <= 0xef ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    unsigned char d = static_cast<unsigned char>(s[i + 1 < s.size() ? i + 1 : i]);
    if ((c == 0xe0 && d < 0xa0) || (c == 0xed && d > 0x9f) || (c == 0xf0 && d < 0x90) || (c == 0xf4 && d > 0x8f))
      return false;
    i += n;
  }
  return true;
}

// A strict JSON parser of one line, as RFC 8259 has it.
struct Json {
  const std::string& s;
  size_t i = 0;
  int depth = 0;

  void space() {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  }
  bool eat(char c) {
    space();
    if (i < s.size() && s[i] == c) return ++i, true;
    return false;
  }
  bool hex4(unsigned& v) {
    v = 0;
    for (int k = 0; k < 4; ++k, ++i) {
      if (i >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i]))) return false;
      v = v * 16 + unsigned(std::isdigit(static_cast<unsigned char>(s[i])) ? s[i] - '0' : (s[i] | 0x20) - 'a' + 10);
    }
    return true;
  }
  bool string() {
    if (!eat('"')) return false;
    while (i < s.size() && s[i] != '"') {
      unsigned char c = static_cast<unsigned char>(s[i++]);
      if (c < 0x20) return false;
      if (c != '\\') continue;
      if (i >= s.size()) return false;
      char e = s[i++];
      if (e == 'u') {
        unsigned v;
        if (!hex4(v)) return false;
        if (v >= 0xdc00 && v <= 0xdfff) return false;
        if (v >= 0xd800 && v <= 0xdbff) {
          unsigned low;
          if (i + 1 >= s.size() || s[i] != '\\' || s[i + 1] != 'u') return false;
          i += 2;
          if (!hex4(low) || low < 0xdc00 || low > 0xdfff) return false;
        }
      } else if (!std::strchr("\"\\/bfnrt", e) || e == '\0') {
        return false;
      }
    }
    return eat('"');
  }
  bool number() {
    space();
    size_t from = i;
    if (i < s.size() && s[i] == '-') ++i;
    if (i < s.size() && s[i] == '0') ++i;
    else if (i < s.size() && s[i] >= '1' && s[i] <= '9')
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    else return false;
    if (i < s.size() && s[i] == '.') {
      size_t d = ++i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      if (i == d) return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      ++i;
      if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
      size_t d = i;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
      if (i == d) return false;
    }
    return i > from;
  }
  bool value() {
    space();
    if (i >= s.size() || ++depth > 64) return false;
    bool ok;
    char c = s[i];
    if (c == '{') ok = object();
    else if (c == '[') ok = array();
    else if (c == '"') ok = string();
    else if (s.compare(i, 4, "true") == 0 || s.compare(i, 4, "null") == 0) ok = (i += 4, true);
    else if (s.compare(i, 5, "false") == 0) ok = (i += 5, true);
    else ok = number();
    --depth;
    return ok;
  }
  bool object() {
    if (!eat('{')) return false;
    if (eat('}')) return true;
    do {
      if (!string() || !eat(':') || !value()) return false;
    } while (eat(','));
    return eat('}');
  }
  bool array() {
    if (!eat('[')) return false;
    if (eat(']')) return true;
    do {
      if (!value()) return false;
    } while (eat(','));
    return eat(']');
  }
};

// The records pieces.jsonl has of each kind.
std::map<std::string, long> checkJsonLines(const std::string& jsonl) {
  std::map<std::string, long> kinds;
  if (!utf8(jsonl)) finding("pieces.jsonl is not UTF-8");
  if (!jsonl.empty() && jsonl.back() != '\n') finding("pieces.jsonl does not end a line");
  for (const std::string& line : splitAt(jsonl.substr(0, jsonl.empty() ? 0 : jsonl.size() - 1), '\n')) {
    if (jsonl.empty()) break;
    Json j{line};
    if (line.empty() || line[0] != '{' || !j.object() || (j.space(), j.i != line.size()))
      finding("a line of pieces.jsonl is no JSON object: %s", line.c_str());
    size_t end = line.find('"', 9);
    if (line.compare(0, 9, "{\"kind\":\"") != 0 || end == std::string::npos) finding("a record without its kind first");
    ++kinds[line.substr(9, end - 9)];
  }
  return kinds;
}

bool headerLine(const std::string& line) {
  for (unsigned char c : line)
    if (c < 0x20 || c > 0x7e) return false;
  if (line[0] == ' ' || line[0] == '\t') return true;
  size_t colon = line.find(": ");
  return colon != std::string::npos && colon > 0 && line.find_first_of(" \t") > colon;
}

// The messages of an mboxrd file.
long checkMailbox(const std::string& mbox, const char* name) {
  if (mbox.empty()) return 0;
  if (!utf8(mbox)) finding("%s is not UTF-8", name);
  if (mbox.compare(0, 5, "From ") != 0) finding("%s does not begin with a From line", name);
  if (mbox.back() != '\n') finding("%s does not end a line", name);
  long messages = 0;
  bool inHead = false, lastEmpty = true;
  for (const std::string& line : splitAt(mbox.substr(0, mbox.size() - 1), '\n')) {
    if (line.compare(0, 5, "From ") == 0) {
      if (!lastEmpty || inHead) finding("%s: a From line inside a message: %s", name, line.c_str());
      ++messages;
      inHead = true;
    } else if (inHead && line.empty()) {
      inHead = false;
    } else if (inHead && !headerLine(line)) {
      finding("%s: a header that is not one: %s", name, line.c_str());
    }
    lastEmpty = line.empty();
  }
  if (inHead) finding("%s: a message with no end to its headers", name);
  return messages;
}

void checkMirror(const fs::path& out) {
  for (auto& e : fs::recursive_directory_iterator(out)) {
    std::string rel = fs::relative(e.path(), out).string();
    if (!utf8(rel)) finding("a name in the text mirror is not UTF-8");
    if (e.is_regular_file() && rel != ".snipwell-export" && !utf8(readFile(e.path())))
      finding("%s in the text mirror is not UTF-8", rel.c_str());
  }
}

std::set<std::string> entriesOf(const fs::path& dir) {
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// What the start directory holds but for OUT.
Tree outside(const Tree& t) {
  Tree rest;
  for (const auto& [rel, bytes] : t)
    if (rel.compare(0, 4, "OUT/") != 0) rest[rel] = bytes;
  return rest;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "UTC", 1);
  homeDir = fs::current_path();
  const char* tmp = std::getenv("TMPDIR");
  root = fs::path(tmp && *tmp ? tmp : "/tmp") / ("snipwell-fuzz-export-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  root = fs::canonical(root);
  if (!std::getenv("SNIPWELL_FUZZ_SHOW")) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  std::atexit([] {
    std::error_code ec;
    if (!std::getenv("SNIPWELL_FUZZ_KEEP")) fs::remove_all(root, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::vector<std::string> sections(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size && data[i + 1] == 1 && sections.size() < SectionCount) {
      sections.emplace_back();
      ++i;
    } else {
      sections.back() += char(data[i]);
    }
  }
  sections.resize(SectionCount);
  // A start directory of a new name each time: the store may keep what it
  // learnt of files by name.
  startDir = root / ("s" + std::to_string(++inputs));
  populate(sections, data[0]);
  Tree before = outside(snapshot(startDir));
  std::set<std::string> around = entriesOf(root);
  int descriptors = openDescriptors();
  std::map<std::string, long> kinds;
  long messages[2] = {-1, -1};
  for (const char* format : kFormats) {
    int code = runExport(format, sections[Handle], data[0] & kHandle);
    if (openDescriptors() != descriptors) finding("--export %s left a file open", format);
    Tree after = snapshot(startDir);
    if (outside(after) != before) finding("--export %s changed a file outside its directory", format);
    if (entriesOf(root) != around) finding("--export %s made or removed a file beside its start directory", format);
    if (code != 0) finding("--export %s ended with %d", format, code);
    fs::path out = startDir / "OUT";
    if (std::strcmp(format, "text") == 0) {
      checkMirror(out);
    } else if (std::strcmp(format, "mbox") == 0) {
      messages[0] = checkMailbox(readFile(out / "received.mbox"), "received.mbox");
      messages[1] = checkMailbox(readFile(out / "sent.mbox"), "sent.mbox");
    } else {
      kinds = checkJsonLines(readFile(out / "pieces.jsonl"));
    }
  }
  if (messages[0] != kinds["mail"] || messages[1] != kinds["sentmail"])
    finding("the mailboxes hold %ld and %ld messages, pieces.jsonl %ld and %ld mails", messages[0], messages[1],
            kinds["mail"], kinds["sentmail"]);
  if (!std::getenv("SNIPWELL_FUZZ_KEEP")) fs::remove_all(startDir);
  return 0;
}
