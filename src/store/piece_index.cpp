// The piece index's records: see the header. Written as the ledger is, so
// that a person or a script can read it too.
#include "store/piece_index.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "text/percent_escape.h"

namespace {
constexpr char kKindNames[][9] = {"stamp", "telegram", "chat", "topic", "mail", "sendmail", "note", "room"};

void appendNumber(uint64_t value, std::string& out) {
  char digits[24];
  out.append(digits, size_t(std::snprintf(digits, sizeof digits, "%" PRIu64, value)));
}

void appendExtra(const char* key, const std::string& value, std::string& out) {
  if (value.empty()) return;
  out += '\t';
  out += key;
  out += '=';
  appendPercentEscaped(value, out);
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

void appendPieceRecord(const PieceRecord& record, std::string& out) {
  appendNumber(record.run, out);
  out += '\t';
  out += pieceKindName(record.kind);
  out += '\t';
  appendPercentEscaped(record.path, out);
  out += '\t';
  appendNumber(record.offset, out);
  out += '\t';
  appendPercentEscaped(record.date, out);
  appendExtra("note", record.note, out);
  appendExtra("to", record.to, out);
  appendExtra("subject", record.subject, out);
  out += '\n';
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
