// The piece index's records: see the header. Written as the ledger is, so
// that a person or a script can read it too.
#include "store/piece_index.h"

#include <cstring>
#include <iterator>

#include "text/percent_escape.h"

namespace {
constexpr char kKindNames[][9] = {"stamp", "telegram", "chat", "topic", "mail", "sendmail", "note", "room"};

// A record for every piece: no printf for its two numbers.
char* putNumber(uint64_t value, char* out) {
  char digits[20];
  char* at = digits + sizeof digits;
  do *--at = char('0' + value % 10);
  while ((value /= 10) != 0);
  size_t length = size_t(digits + sizeof digits - at);
  std::memcpy(out, at, length);
  return out + length;
}

char* putText(std::string_view text, char* out) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* putExtra(std::string_view key, std::string_view value, char* out) {
  if (value.empty()) return out;
  *out++ = '\t';
  out = putText(key, out);
  *out++ = '=';
  return putPercentEscaped(value, out);
}

bool number(std::string_view field, uint64_t& value) {
  if (field.empty() || field.size() > 19) return false;
  value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + uint64_t(c - '0');
  }
  return true;
}

// The next field of `line` from `at`, moving `at` past its TAB.
std::string_view nextField(std::string_view line, size_t& at) {
  size_t end = line.find('\t', at);
  if (end == std::string_view::npos) end = line.size();
  std::string_view field = line.substr(at, end - at);
  at = end + 1;
  return field;
}
}  // namespace

const char* pieceKindName(PieceKind kind) { return kKindNames[size_t(kind)]; }

void makePieceRecordHead(uint64_t run, std::string_view date, PieceRecordHead& head) {
  char digits[24];
  head.run.assign(digits, size_t(putNumber(run, digits) - digits));
  head.run += '\t';
  head.date = '\t';
  appendPercentEscaped(date, head.date);
}

size_t pieceRecordRoom(const PieceRecordHead& head, const PieceFields& f) {
  // Each escaped byte takes three; the numbers twenty; the rest of the
  // line its kind, TABs, keys and line end.
  return head.run.size() + head.date.size() + 3 * (f.path.size() + f.note.size() + f.to.size() + f.subject.size()) +
         20 + 48;
}

char* putPieceRecord(const PieceRecordHead& head, const PieceFields& f, char* out) {
  out = putText(head.run, out);
  // Nine bytes each, NULs after the name: one fixed copy, then the TAB
  // where the name ends.
  std::memcpy(out, kKindNames[size_t(f.kind)], sizeof kKindNames[0]);
  out += std::char_traits<char>::length(kKindNames[size_t(f.kind)]);
  *out++ = '\t';
  out = putPercentEscaped(f.path, out);
  *out++ = '\t';
  out = putNumber(f.offset, out);
  out = putText(head.date, out);
  out = putExtra("note", f.note, out);
  out = putExtra("to", f.to, out);
  out = putExtra("subject", f.subject, out);
  *out++ = '\n';
  return out;
}

void appendPieceRecord(const PieceRecord& record, std::string& out) {
  PieceRecordHead head;
  makePieceRecordHead(record.run, record.date, head);
  PieceFields fields{record.kind, record.path, record.offset, record.note, record.to, record.subject};
  size_t at = out.size();
  out.resize(at + pieceRecordRoom(head, fields));
  out.resize(size_t(putPieceRecord(head, fields, out.data() + at) - out.data()));
}

bool parsePieceRecord(std::string_view line, PieceRecord& record) {
  if (line.empty() || line[0] == '#') return false;
  size_t at = 0;
  if (!number(nextField(line, at), record.run) || at > line.size()) return false;
  std::string_view kind = nextField(line, at);
  size_t k = 0;
  while (k < std::size(kKindNames) && kind != kKindNames[k]) ++k;
  if (k == std::size(kKindNames) || at > line.size()) return false;
  record.kind = PieceKind(k);
  if (!percentUnescape(nextField(line, at), record.path) || record.path.empty() || at > line.size()) return false;
  if (!number(nextField(line, at), record.offset) || at > line.size()) return false;
  if (!percentUnescape(nextField(line, at), record.date)) return false;
  record.note.clear();
  record.to.clear();
  record.subject.clear();
  std::string value;
  while (at <= line.size()) {
    std::string_view extra = nextField(line, at);
    size_t eq = extra.find('=');
    if (eq == std::string_view::npos || !percentUnescape(extra.substr(eq + 1), value)) continue;
    std::string_view key = extra.substr(0, eq);
    if (key == "note") record.note = value;
    else if (key == "to") record.to = value;
    else if (key == "subject") record.subject = value;
  }
  return true;
}
