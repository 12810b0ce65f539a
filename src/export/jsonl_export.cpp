// Records are streamed: a piece's lines are written as they are read, and
// only the handles they name wait for the end of the record.
#include "export/jsonl_export.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "board/lzh_reader.h"
#include "export/capture_pieces.h"
#include "export/piece_fields.h"
#include "export/text_render.h"
#include "platform/screen.h"
#include "store/store.h"
#include "store/text_files.h"
#include "text/sjis.h"

namespace {
constexpr char kKindNames[KindCount][9] = {"telegram", "chat", "topic", "mail", "sentmail"};
const LineKind kLineKinds[KindCount] = {LineKind::Telegram, LineKind::Chat, LineKind::None, LineKind::Mail,
                                        LineKind::None};
constexpr char kCtrlZ = 0x1a;

void putJson(OutFile& out, const char* s, size_t len) {
  static const char kHex[] = "0123456789abcdef";
  size_t from = 0;
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    outWrite(out, s + from, i - from);
    from = i + 1;
    if (c == '"') outWrite(out, "\\\"", 2);
    else if (c == '\\') outWrite(out, "\\\\", 2);
    else if (c == '\n') outWrite(out, "\\n", 2);
    else if (c == '\t') outWrite(out, "\\t", 2);
    else {
      char u[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
      outWrite(out, u, 6);
    }
  }
  outWrite(out, s + from, len - from);
}

void putJson(OutFile& out, const std::string& s) { putJson(out, s.data(), s.size()); }

void putField(OutFile& out, const char* key, const std::string& utf8) {
  outWrite(out, ",\"");
  outWrite(out, key, std::strlen(key));
  outWrite(out, "\":\"", 3);
  putJson(out, utf8);
  outByte(out, '"');
}

void putTime(OutFile& out, const char* key, const StampTime& t) {
  char iso[20];
  formatDateTime(t, 'T', iso);
  putField(out, key, iso);
}

// One record being written: its lines as they come, its handles at its end.
struct Record {
  ExportJob& job;
  OutFile& out;
  TextRender render;
  std::string text;  ///< a line's part, rendered
  std::vector<std::string> handles;  ///< Shift-JIS, as the lines name them
  LineKind kind = LineKind::None;
  bool open = false;
  bool lineOpen = false;
  bool anyLine = false;
  bool dated = false;
  StampTime written;
  long undecodable = 0;

  Record(ExportJob& j, OutFile& o) : job(j), out(o) {
    render.table = &j.sjis;
    render.html.text = &text;
    render.colours = false;
    render.escapeHtml = false;
  }
};

// Begins a record; the caller writes its fields after the kind.
void beginRecord(Record& r, const char* kind, LineKind lines) {
  outWrite(r.out, "{\"kind\":\"");
  outWrite(r.out, kind, std::strlen(kind));
  outByte(r.out, '"');
  r.open = true;
  r.kind = lines;
  r.handles.clear();
  r.anyLine = false;
  r.dated = false;
}

void endLine(Record& r) {
  if (!r.lineOpen) return;
  r.text.clear();
  endText(r.render);
  putJson(r.out, r.text);
  outByte(r.out, '"');
  r.lineOpen = false;
}

// Hands over a line, or a part of one (`continues`), in Shift-JIS.
void recordLine(Record& r, const char* line, size_t len, bool continues) {
  if (!continues) {
    endLine(r);
    addHandle(r.handles, handleOfLine(r.kind, line, len));
    if (!r.dated) r.dated = hostDateOfLine(r.kind, line, len, r.written);
    outWrite(r.out, r.anyLine ? ",\"" : ",\"lines\":[\"");
    r.anyLine = true;
    r.lineOpen = true;
  }
  bool ends = len > 0 && line[len - 1] == '\n';
  r.text.clear();
  renderText(r.render, line, ends ? len - 1 : len);
  putJson(r.out, r.text);
  if (ends) endLine(r);
}

void endRecord(Record& r) {
  if (!r.open) return;
  endLine(r);
  outWrite(r.out, r.anyLine ? "]" : ",\"lines\":[]");
  if (r.dated) putTime(r.out, "written", r.written);
  outWrite(r.out, ",\"handles\":[");
  for (size_t i = 0; i < r.handles.size(); ++i) {
    if (i) outByte(r.out, ',');
    outByte(r.out, '"');
    putJson(r.out, utf8OfSjis(r.job.sjis, r.handles[i], r.undecodable));
    outByte(r.out, '"');
  }
  outWrite(r.out, "]}\n");
  r.open = false;
}

std::string nameOf(Record& r, const std::string& sjis) { return utf8OfSjis(r.job.sjis, sjis, r.undecodable); }

// The fields a piece's mark and stamp give, after its number.
void putPieceFields(Record& r, const CapturePieces& p) {
  if (p.stamped) putTime(r.out, "date", p.stamp);
  else if (p.marked && p.mark.dated) putTime(r.out, "date", p.mark.date);
  if (!p.marked) return;
  outWrite(r.out, ",\"run\":" + std::to_string(p.mark.run));
  if (!p.mark.to.empty()) putField(r.out, "to", nameOf(r, std::string(p.mark.to)));
  if (!p.mark.subject.empty()) putField(r.out, "subject", nameOf(r, std::string(p.mark.subject)));
  if (!p.mark.note.empty()) putField(r.out, "note", nameOf(r, std::string(p.mark.note)));
}

// A capture file: a record per piece. telegram.log's pieces are its logs,
// and each telegram (a sent one, or a block that arrived) is a piece only
// where the index marks it; elsewhere a record per line, since the file
// does not keep which lines arrived in one block.
bool writeKind(Record& r, Kind kind, const std::string& file) {
  auto pieces = std::make_unique<CapturePieces>();
  pieces->keepEmpty = kind != Telegrams;
  if (!openCapturePieces(r.job, *pieces, file, pieceKindsOf(kind))) return false;
  CapturePieces& p = *pieces;
  long number = 0;
  long undecodable = r.render.undecodable;
  bool markedTelegram = false;
  while (nextPieceLine(p)) {
    if (p.opensPiece) markedTelegram = p.marked && p.mark.kind == PieceKind::Telegram;
    bool opens = kind == Telegrams && !markedTelegram ? !p.continues : p.opensPiece;
    if (opens) {
      endRecord(r);
      beginRecord(r, kKindNames[kind], kLineKinds[kind]);
      putField(r.out, "file", nameOf(r, file));
      outWrite(r.out, ",\"piece\":" + std::to_string(++number));
      putPieceFields(r, p);
    }
    if (p.len == 0) continue;
    recordLine(r, p.line, p.len, p.continues);
  }
  endRecord(r);
  countUndecodable(r.job, file, r.render.undecodable - undecodable);
  return closeCapturePieces(r.job, p);
}

// "room12.log" is room "12".
std::string roomOf(const std::string& file) {
  std::string room = file.size() > 8 ? file.substr(4, file.size() - 8) : file;
  return room;
}

// A room file: a record per visit the index marks, with what comes before
// the first mark (all of a file cut before the index) as one.
bool writeRoom(Record& r, const std::string& file) {
  auto pieces = std::make_unique<CapturePieces>();
  pieces->stamps = false;
  if (!openCapturePieces(r.job, *pieces, file, pieceKindBit(PieceKind::Room))) return false;
  CapturePieces& p = *pieces;
  long undecodable = r.render.undecodable;
  auto begin = [&] {
    endRecord(r);
    beginRecord(r, "room", LineKind::Room);
    putField(r.out, "file", nameOf(r, file));
    putField(r.out, "room", nameOf(r, roomOf(file)));
    outWrite(r.out, ",\"piece\":" + std::to_string(p.piece > 0 ? p.piece : 1));
  };
  while (nextPieceLine(p)) {
    if (p.opensPiece) {
      begin();
      putPieceFields(r, p);
    }
    recordLine(r, p.line, p.len, p.continues);
  }
  if (p.piece == 0) begin();  // an empty file is a visit of no lines, as it always was
  endRecord(r);
  countUndecodable(r.job, file, r.render.undecodable - undecodable);
  return closeCapturePieces(r.job, p);
}

// A text file of the collection as one record's lines.
bool writeFileLines(Record& r, const std::string& path) {
  auto input = std::make_unique<TextReader>();
  if (!openForRead(*r.job.store, *input, (r.job.start + "/" + path).c_str())) {
    exportFailed(r.job, "cannot read " + path);
    return false;
  }
  long undecodable = r.render.undecodable;
  char line[4096];
  bool atLineStart = true;
  for (int n; (n = readLine(*input, line, sizeof line)) > 0;) {
    recordLine(r, line, size_t(n), !atLineStart);
    atLineStart = line[n - 1] == '\n';
  }
  endRecord(r);
  countUndecodable(r.job, path, r.render.undecodable - undecodable);
  bool failed = input->failed;
  int error = input->error;
  closeFile(*input);
  if (!failed) return true;
  errno = error;
  exportFailed(r.job, "cannot read " + path);
  return false;
}

void beginNote(Record& r, const std::string& board, const std::string& number, const char* version) {
  beginRecord(r, "note", LineKind::Note);
  putField(r.out, "board", nameOf(r, board));
  putField(r.out, "note", nameOf(r, number));
  putField(r.out, "version", version);
}

bool writeBoards(Record& r, const Collection& c) {
  for (const BoardEntry& b : c.boards)
    for (const NoteEntry& n : b.notes) {
      beginNote(r, b.name, n.number, "current");
      putField(r.out, "file", nameOf(r, b.path(n.file)));
      if (!writeFileLines(r, b.path(n.file))) return false;
      for (const std::string& copy : n.keptCopies) {
        beginNote(r, b.name, n.number, "kept");
        putField(r.out, "file", nameOf(r, b.path(copy)));
        if (!writeFileLines(r, b.path(copy))) return false;
      }
    }
  return true;
}

struct ArchiveRecords {
  Record* r;
  const std::string* archive;
  long leftOut = 0;
  std::string line;  ///< a member's line, its room reused
};

// "CLUB\GAMES\CHESS.003" as the board "CLUB.GAMES.CHESS" and the note "003";
// separators that are a Shift-JIS character's second byte stay.
void boardOfMember(const std::string& name, std::string& board, std::string& number) {
  std::string path;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (isLeadByte(c) && i + 1 < name.size()) {
      path += name.substr(i, 2);
      ++i;
    } else {
      path += (c == '\\' || c == '/') ? '.' : char(c);
    }
  }
  size_t dot = path.rfind('.');
  board = dot == std::string::npos ? path : path.substr(0, dot);
  number = dot == std::string::npos ? "" : path.substr(dot + 1);
}

bool recordMember(const LzhEntry& entry, bool decoded, const std::string& data, void* context) {
  ArchiveRecords& a = *static_cast<ArchiveRecords*>(context);
  Record& r = *a.r;
  if (!decoded) {
    ++a.leftOut;
    return true;
  }
  std::string board, number;
  boardOfMember(entry.name, board, number);
  beginNote(r, board, number, "archived");
  putField(r.out, "file", nameOf(r, *a.archive));
  putField(r.out, "member", nameOf(r, entry.name));
  // The member's bytes as a text file reads them.
  std::string& line = a.line;
  line.clear();
  for (size_t i = 0; i < data.size() && data[i] != kCtrlZ; ++i) {
    char ch = data[i];
    if (ch == '\r' || ch == '\0') continue;
    line += ch;
    if (ch == '\n') {
      recordLine(r, line.data(), line.size(), false);
      line.clear();
    }
  }
  if (!line.empty()) recordLine(r, line.data(), line.size(), false);
  endRecord(r);
  return true;
}

bool writeArchives(Record& r, const Collection& c) {
  for (const std::string& archive : c.archives) {
    std::string bytes;
    int error = 0;
    if (!readArchiveFile((r.job.start + "/" + archive).c_str(), bytes, error)) {
      errno = error;
      exportFailed(r.job, "cannot read " + archive);
      return false;
    }
    ArchiveRecords a{&r, &archive, 0, {}};
    long undecodable = r.render.undecodable;
    bool whole =
        forEachLzhMember(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), recordMember, &a);
    countUndecodable(r.job, archive, r.render.undecodable - undecodable);
    if (a.leftOut) errorLine("%s: %ld member(s) do not decode whole; left out", archive.c_str(), a.leftOut);
    else if (!whole) errorLine("%s: not a whole LHA archive; only the members before the damage are read", archive.c_str());
  }
  return true;
}
}  // namespace

bool writeJsonLines(ExportJob& job, const Collection& c) {
  auto out = std::make_unique<OutFile>();
  if (!openExportFile(job, *out, "pieces.jsonl")) {
    if (errno == EEXIST) exportFailed(job, "cannot create pieces.jsonl");
    return false;
  }
  auto r = std::make_unique<Record>(job, *out);
  for (int k = 0; k < KindCount && job.failure.empty(); ++k)
    if (!c.kindPath[k].empty()) writeKind(*r, Kind(k), c.kindPath[k]);
  if (job.failure.empty()) writeBoards(*r, c);
  if (job.failure.empty()) writeArchives(*r, c);
  for (const std::string& room : c.rooms) {
    if (!job.failure.empty()) break;
    writeRoom(*r, room);
  }
  closeExportFile(job, *out);
  job.undecodable += r->undecodable;
  return job.failure.empty();
}
