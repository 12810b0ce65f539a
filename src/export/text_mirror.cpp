// The mirror is written file by file through the site's renderer, so that
// its text is the text the site shows. Two names of the collection may
// decode alike (bytes that are no Shift-JIS both become U+FFFD): the
// second then gets "~2" after its name rather than overwriting the first.
#include "export/text_mirror.h"

#include <cerrno>
#include <map>
#include <memory>

#include "board/lzh_reader.h"
#include "export/text_render.h"
#include "platform/screen.h"
#include "store/store.h"
#include "store/text_files.h"
#include "text/sjis.h"

namespace {
constexpr int kMaxSameNames = 1000;
// Under NAME_MAX (255) by the "~1000" numbered() may add.
constexpr size_t kLongestName = 240;
constexpr char kCtrlZ = 0x1a;

struct Mirror {
  ExportJob& job;
  std::unique_ptr<OutFile> out = std::make_unique<OutFile>();
  std::unique_ptr<TextReader> input = std::make_unique<TextReader>();
  std::map<std::string, std::string> dirs;  ///< a board directory of the collection, and where it went
};

std::string joined(const std::string& dir, const std::string& name) { return dir.empty() ? name : dir + "/" + name; }

std::string numbered(const std::string& name, int n) { return n == 1 ? name : name + "~" + std::to_string(n); }

// Creates `name` in the mirror's directory `dir` (or a free name after it).
bool createFile(Mirror& m, const std::string& dir, const std::string& name) {
  for (int n = 1; n <= kMaxSameNames; ++n) {
    errno = 0;
    if (openExportFile(m.job, *m.out, joined(dir, numbered(name, n)))) return true;
    if (errno != EEXIST) return false;
  }
  exportFailed(m.job, "too many names alike: " + joined(dir, name));
  return false;
}

bool makeDir(Mirror& m, const std::string& dir, const std::string& name, std::string& made) {
  for (int n = 1; n <= kMaxSameNames; ++n) {
    made = joined(dir, numbered(name, n));
    errno = 0;
    if (makeExportDir(m.job, made)) return true;
    if (errno != EEXIST) return false;
  }
  exportFailed(m.job, "too many names alike: " + joined(dir, name));
  return false;
}

// Where the collection's directory `source` ("CLUB/GAMES") is in the
// mirror, made when it is not yet.
bool mirrorDir(Mirror& m, const std::string& source, std::string& made) {
  if (source.empty()) {
    made.clear();
    return true;
  }
  auto it = m.dirs.find(source);
  if (it != m.dirs.end()) {
    made = it->second;
    return true;
  }
  size_t slash = source.rfind('/');
  std::string parent;
  if (!mirrorDir(m, slash == std::string::npos ? "" : source.substr(0, slash), parent)) return false;
  long undecodable = 0;
  std::string name = mirrorName(m.job.sjis, source.substr(slash + 1), undecodable);
  countUndecodable(m.job, source + " (its name)", undecodable);
  if (!makeDir(m, parent, name, made)) return false;
  m.dirs[source] = made;
  return true;
}

TextRender plainRender(Mirror& m) {
  TextRender render;
  render.table = &m.job.sjis;
  render.html.file = m.out.get();
  render.colours = false;
  render.escapeHtml = false;
  return render;
}

// Mirrors the text file `source` of the collection into `dir` of the mirror.
bool mirrorFile(Mirror& m, const std::string& source, const std::string& dir, const std::string& fileName) {
  long nameBytes = 0;
  std::string name = mirrorName(m.job.sjis, fileName, nameBytes);
  countUndecodable(m.job, source + " (its name)", nameBytes);
  if (!openForRead(*m.job.store, *m.input, (m.job.start + "/" + source).c_str())) {
    exportFailed(m.job, "cannot read " + source);
    return false;
  }
  bool made = createFile(m, dir, name);
  TextRender render = plainRender(m);
  char line[4096];
  for (int n; made && (n = readLine(*m.input, line, sizeof line)) > 0;) renderText(render, line, size_t(n));
  endText(render);
  bool failed = m.input->failed;
  int error = m.input->error;
  closeFile(*m.input);
  if (made) closeExportFile(m.job, *m.out);
  if (failed) {
    errno = error;
    exportFailed(m.job, "cannot read " + source);
  }
  countUndecodable(m.job, source, render.undecodable);
  return m.job.failure.empty();
}

// A member's bytes as a text file reads them: CR and NUL dropped, a Ctrl-Z
// ends the data.
void renderStored(TextRender& render, const std::string& data) {
  size_t from = 0;
  for (size_t i = 0; i <= data.size(); ++i) {
    bool end = i == data.size() || data[i] == kCtrlZ;
    if (end || data[i] == '\r' || data[i] == '\0') {
      renderText(render, data.data() + from, i - from);
      from = i + 1;
      if (end) break;
    }
  }
  endText(render);
}

struct ArchiveMirror {
  Mirror* m;
  std::string root;     ///< its directory in the mirror
  std::map<std::string, std::string> dirs;
  long undecodable = 0;
  long leftOut = 0;
};

// A stored name "CLUB\GAMES\CHESS.003" as its components; a "\" or "/" that
// is the second byte of a Shift-JIS character divides nothing.
std::vector<std::string> memberParts(const std::string& name) {
  std::vector<std::string> parts(1);
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (isLeadByte(c) && i + 1 < name.size()) {
      parts.back() += name.substr(i, 2);
      ++i;
    } else if (c == '\\' || c == '/') {
      parts.emplace_back();
    } else {
      parts.back() += char(c);
    }
  }
  std::vector<std::string> named;
  for (std::string& p : parts)
    if (!p.empty()) named.push_back(std::move(p));
  return named;
}

bool mirrorMember(const LzhEntry& entry, bool decoded, const std::string& data, void* context) {
  ArchiveMirror& a = *static_cast<ArchiveMirror*>(context);
  Mirror& m = *a.m;
  if (!decoded) {
    ++a.leftOut;
    return true;
  }
  std::vector<std::string> parts = memberParts(entry.name);
  if (parts.empty()) parts.push_back("_");
  std::string dir = a.root, key;
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    key += parts[i] + '\\';
    auto it = a.dirs.find(key);
    if (it == a.dirs.end()) {
      std::string made;
      if (!makeDir(m, dir, mirrorName(m.job.sjis, parts[i], a.undecodable), made)) return false;
      it = a.dirs.emplace(key, made).first;
    }
    dir = it->second;
  }
  if (!createFile(m, dir, mirrorName(m.job.sjis, parts.back(), a.undecodable))) return false;
  TextRender render = plainRender(m);
  renderStored(render, data);
  a.undecodable += render.undecodable;
  return closeExportFile(m.job, *m.out);
}

bool mirrorArchive(Mirror& m, const std::string& archive) {
  std::string bytes;
  int error = 0;
  if (!readArchiveFile((m.job.start + "/" + archive).c_str(), bytes, error)) {
    errno = error;
    exportFailed(m.job, "cannot read " + archive);
    return false;
  }
  ArchiveMirror a{&m, "", {}, 0, 0};
  if (!makeDir(m, "", mirrorName(m.job.sjis, archive, a.undecodable), a.root)) return false;
  bool whole = forEachLzhMember(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), mirrorMember, &a);
  if (!m.job.failure.empty()) return false;
  countUndecodable(m.job, archive, a.undecodable);
  if (a.leftOut) errorLine("%s: %ld member(s) do not decode whole; left out", archive.c_str(), a.leftOut);
  else if (!whole) errorLine("%s: not a whole LHA archive; only the members before the damage are unpacked", archive.c_str());
  return true;
}
}  // namespace

std::string mirrorName(const SjisTable& table, const std::string& name, long& undecodable) {
  std::string utf8 = utf8OfSjis(table, name, undecodable);
  if (utf8.empty() || utf8 == ".") return "_";
  if (utf8 == "..") return "__";
  // A line end in a name would split its line in the export's mark, which
  // then no longer lists it, and the next export would refuse the
  // directory: control bytes become their pictures (U+2400 on), as in text.
  std::string shown;
  for (char ch : utf8) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7f) {
      shown += ch;
      continue;
    }
    unsigned picture = c == 0x7f ? 0x2421 : 0x2400 + c;
    shown += char(0xe0 | (picture >> 12));
    shown += char(0x80 | ((picture >> 6) & 0x3f));
    shown += char(0x80 | (picture & 0x3f));
  }
  // A name of 255 bytes in Shift-JIS can be three times as long in UTF-8
  // (half-width katakana, pictures), past what a directory takes: the end
  // of its stem goes, with room left for a "~2" after it.
  if (shown.size() > kLongestName) {
    size_t dot = shown.rfind('.');
    std::string ext = dot != std::string::npos && shown.size() - dot <= 16 ? shown.substr(dot) : "";
    size_t cut = kLongestName - ext.size();
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xc0) == 0x80) --cut;
    shown = shown.substr(0, cut) + ext;
  }
  return shown;
}

bool writeTextMirror(ExportJob& job, const Collection& c) {
  Mirror m{job, std::make_unique<OutFile>(), std::make_unique<TextReader>(), {}};
  for (int k = 0; k < KindCount && job.failure.empty(); ++k)
    if (!c.kindPath[k].empty()) mirrorFile(m, c.kindPath[k], "", c.kindPath[k]);
  for (const std::string& room : c.rooms)
    if (job.failure.empty()) mirrorFile(m, room, "", room);
  for (const BoardEntry& board : c.boards) {
    std::string dir;
    if (!job.failure.empty() || !mirrorDir(m, board.dir, dir)) break;
    for (const NoteEntry& note : board.notes) {
      if (!mirrorFile(m, board.path(note.file), dir, note.file)) break;
      for (const std::string& copy : note.keptCopies)
        if (!mirrorFile(m, board.path(copy), dir, copy)) break;
    }
  }
  for (const std::string& archive : c.archives)
    if (job.failure.empty()) mirrorArchive(m, archive);
  return job.failure.empty();
}
