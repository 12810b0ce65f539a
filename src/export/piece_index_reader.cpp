// Loading the piece index: one pass over the file, each record parsed by
// the index's own parser and packed into its file's marks; sorting and
// the choice between two records of one piece wait for the end.
#include "export/piece_index_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "store/names.h"
#include "store/text_files.h"

namespace {
// A record longer than this is no record the cutter wrote: passed over.
constexpr size_t kLongestRecord = 64 * 1024;
constexpr int kFirstYear = 1980, kLastYear = 2100;

// The date as one number: mixed radix from the year down, + 1 so that 0
// stays "none". 121 years of 12 * 31 * 24 * 60 * 62 seconds fit 32 bits.
uint32_t packDate(const StampTime& t) {
  uint32_t v = uint32_t(t.year - kFirstYear);
  v = v * 12 + uint32_t(t.month - 1);
  v = v * 31 + uint32_t(t.day - 1);
  v = v * 24 + uint32_t(t.hour);
  v = v * 60 + uint32_t(t.minute);
  v = v * 62 + uint32_t(t.second);
  return v + 1;
}

StampTime unpackDate(uint32_t packed) {
  uint32_t v = packed - 1;
  StampTime t;
  t.second = int(v % 62), v /= 62;
  t.minute = int(v % 60), v /= 60;
  t.hour = int(v % 24), v /= 24;
  t.day = int(v % 31) + 1, v /= 31;
  t.month = int(v % 12) + 1, v /= 12;
  t.year = int(v) + kFirstYear;
  return t;
}

bool digits(std::string_view s, size_t at, size_t n, int& value) {
  value = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + (s[i] - '0');
  }
  return true;
}

// "1994-05-14 22:08:12"; 0 for anything else, or a date out of range.
uint32_t dateOf(std::string_view s) {
  StampTime t;
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return 0;
  if (!digits(s, 0, 4, t.year) || !digits(s, 5, 2, t.month) || !digits(s, 8, 2, t.day) ||
      !digits(s, 11, 2, t.hour) || !digits(s, 14, 2, t.minute) || !digits(s, 17, 2, t.second))
    return 0;
  if (t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 ||
      t.hour > 23 || t.minute > 59 || t.second > 61)
    return 0;
  return packDate(t);
}

void putText(std::string& pool, const std::string& text) {
  uint32_t n = uint32_t(text.size());
  pool.append(reinterpret_cast<const char*>(&n), sizeof n);
  pool += text;
}

std::string_view takeText(const std::string& pool, size_t& at) {
  uint32_t n = 0;
  std::memcpy(&n, pool.data() + at, sizeof n);
  at += sizeof n;
  std::string_view text(pool.data() + at, n);
  at += n;
  return text;
}

void keep(PieceIndex& index, const PieceRecord& r, std::string& key) {
  if (r.offset >> 40) return;
  PieceMark m;
  m.offset = r.offset;
  m.run = r.run > kLastRun ? kLastRun : uint32_t(r.run);
  m.date = dateOf(r.date);
  m.kind = r.kind;
  if ((!r.note.empty() || !r.to.empty() || !r.subject.empty()) && index.extrasAt.size() < (1u << 24) - 1 &&
      index.extras.size() < UINT32_MAX - 3 * (sizeof(uint32_t) + kLongestRecord)) {
    index.extrasAt.push_back(uint32_t(index.extras.size()));
    m.extras = uint32_t(index.extrasAt.size());
    putText(index.extras, r.note);
    putText(index.extras, r.to);
    putText(index.extras, r.subject);
  }
  foldName(r.path, key);
  index.files[key].push_back(m);
  index.latestRun = std::max(index.latestRun, uint32_t(m.run));
}

// Sorted by offset; of two records of one offset the later, which a run
// that went on after a stop wrote in place of the first.
void sortMarks(std::vector<PieceMark>& marks) {
  std::stable_sort(marks.begin(), marks.end(),
                   [](const PieceMark& a, const PieceMark& b) { return a.offset < b.offset; });
  size_t kept = 0;
  for (size_t i = 0; i < marks.size(); ++i) {
    if (i + 1 < marks.size() && marks[i + 1].offset == marks[i].offset) continue;
    marks[kept++] = marks[i];
  }
  marks.resize(kept);
}

// Whether the line's kind (its second field) is one of `kinds`: a record
// of another kind is passed over before it is parsed whole.
bool ofKinds(std::string_view line, unsigned kinds) {
  size_t from = line.find('\t');
  size_t to = from == std::string_view::npos ? from : line.find('\t', from + 1);
  if (to == std::string_view::npos) return false;
  std::string_view kind = line.substr(from + 1, to - from - 1);
  for (unsigned k = 0; k <= unsigned(PieceKind::Room); ++k)
    if (kind == pieceKindName(PieceKind(k))) return kinds & pieceKindBit(PieceKind(k));
  return false;
}

// Calls `take` for each record of the index at `path`, of a kind in
// `kinds`. False, errno set, when it cannot be opened or read to its end.
template <typename Take>
bool forEachRecord(Store& store, const std::string& path, unsigned kinds, Take take) {
  auto input = std::make_unique<TextReader>();
  if (!openForRead(store, *input, path.c_str())) return false;
  char part[4096];
  std::string line;
  PieceRecord record;
  bool tooLong = false;
  for (int n; (n = readLine(*input, part, sizeof part)) > 0;) {
    bool ends = part[n - 1] == '\n';
    if (!tooLong) line.append(part, size_t(ends ? n - 1 : n));
    if (line.size() > kLongestRecord) {
      tooLong = true;
      line.clear();
    }
    if (!ends) continue;
    if (!tooLong && ofKinds(line, kinds) && parsePieceRecord(line, record) &&
        record.path.find('\0') == std::string::npos)
      take(record);
    line.clear();
    tooLong = false;
  }
  // A last line with no line end is a record cut short by a stop: left out.
  bool failed = input->failed;
  int error = input->error;
  closeFile(*input);
  errno = error;
  return !failed;
}
}  // namespace

bool loadPieceIndex(Store& store, const std::string& start, unsigned kinds, PieceIndex& index) {
  index = PieceIndex{};
  std::string path = start + "/" + kPieceIndexName;
  // The records are counted first, so that each file's marks take the
  // room they need and no more: grown by doubling, the marks of a large
  // collection would cost half as much again at their peak.
  std::unordered_map<std::string, size_t> counts;
  size_t extras = 0, withExtras = 0;
  std::string key;
  bool counted = forEachRecord(store, path, kinds, [&](const PieceRecord& r) {
    foldName(r.path, key);
    ++counts[key];
    if (r.note.empty() && r.to.empty() && r.subject.empty()) return;
    extras += 3 * sizeof(uint32_t) + r.note.size() + r.to.size() + r.subject.size();
    ++withExtras;
  });
  if (!counted && errno == ENOENT) return true;
  index.found = true;
  if (!counted) return false;
  for (const auto& [file, n] : counts) index.files[file].reserve(n);
  index.extras.reserve(extras);
  index.extrasAt.reserve(withExtras);
  counts = {};
  bool read = forEachRecord(store, path, kinds, [&](const PieceRecord& r) { keep(index, r, key); });
  for (auto& [file, marks] : index.files) sortMarks(marks);
  return read;
}

const std::vector<PieceMark>* marksOf(const PieceIndex& index, const std::string& path) {
  std::string key;
  foldName(path, key);
  auto it = index.files.find(key);
  return it != index.files.end() ? &it->second : nullptr;
}

static_assert(sizeof(PieceMark) == 16);

PieceMarkFields markFields(const PieceIndex& index, const PieceMark& mark) {
  PieceMarkFields f;
  f.kind = mark.kind;
  f.run = mark.run;
  f.dated = mark.date != 0;
  if (f.dated) f.date = unpackDate(mark.date);
  if (mark.extras != 0) {
    size_t at = index.extrasAt[mark.extras - 1];
    f.note = takeText(index.extras, at);
    f.to = takeText(index.extras, at);
    f.subject = takeText(index.extras, at);
  }
  return f;
}

bool stampedPieceKind(PieceKind kind) {
  return kind == PieceKind::Stamp || kind == PieceKind::Chat || kind == PieceKind::Topic ||
         kind == PieceKind::Mail || kind == PieceKind::SentMail;
}
