// The ledger is a text file the user may read and edit, so each line is
// judged on its own and a bad one only makes its log be cut again; trouble
// with the file is a line on standard error, never a failed run.
#include "run/ledger.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/dos_time.h"
#include "platform/ledger_file.h"
#include "platform/screen.h"
#include "text/percent_escape.h"

namespace {
// Turns the ledger's text into entries, answers lookups by scanning them, and formats new records
// for appending. Loading comes first: it sets the path, without which nothing is recorded, and
// notes whether the file is empty or lacks a final line end, which the next append must make good.
// An append goes to the file and not to the entries, so lookups keep showing the ledger as it was
// loaded.
const char kHeading[] =
    "# snipwell ledger: the logs cut in this directory, which later runs pass over.\n"
    "# Remove a log's line, or run with --again, to cut it again.\n";

// Stops at the tab without passing it, as the other field readers do. Digits past the sixteenth
// would push out the high bits, but the count then refuses the field; capitals are refused too.
bool hexField(const char*& p, const char* end, uint64_t& value) {
  value = 0;
  int digits = 0;
  for (; p < end && *p != '\t'; ++p, ++digits) {
    int d = (*p >= '0' && *p <= '9') ? *p - '0' : (*p >= 'a' && *p <= 'f') ? *p - 'a' + 10 : -1;
    if (d < 0) return false;
    value = value << 4 | uint64_t(d);
  }
  return digits == 16;
}

bool decimalField(const char*& p, const char* end, uint64_t& value) {
  value = 0;
  int digits = 0;
  for (; p < end && *p != '\t'; ++p, ++digits) {
    // Nineteen digits at most stay below 2 to the 64th, so the value cannot overflow.
    if (*p < '0' || *p > '9' || digits == 19) return false;
    value = value * 10 + uint64_t(*p - '0');
  }
  return digits > 0;
}

// A field of "YYYY-MM-DD HH:MM:SS".
bool timeField(const char*& p, const char* end, std::string* out) {
  const char* start = p;
  while (p < end && *p != '\t') ++p;
  if (p - start != 19) return false;
  // Null for a field that must be present but is not kept, such as the log's own date.
  if (out) out->assign(start, 19);
  return true;
}

bool tab(const char*& p, const char* end) {
  if (p >= end || *p != '\t') return false;
  ++p;
  return true;
}
}  // namespace

namespace {
// The tab is part of the marker, since the comparison starts at the tab that memrchr found.
const char kOnlyField[] = "\tonly:";

// A recorded path holds no tab, so a last field "only:..." is the kinds; a
// record without one was cut for every kind, as all records before --only
// were.
bool kindsField(const char* p, const char*& end, uint8_t& kinds) {
  kinds = kAllCutKinds;
  const char* field = static_cast<const char*>(memrchr(p, '\t', size_t(end - p)));
  if (!field) return true;
  size_t marker = std::strlen(kOnlyField);
  if (size_t(end - field) < marker || std::memcmp(field, kOnlyField, marker) != 0) return true;
  std::string wrong;
  if (!parseCutKinds(std::string(field + marker, end).c_str(), kinds, wrong)) return false;
  // Moves the caller's end back to the tab, so that "a.log", tab, "only:chat" leaves "a.log" as
  // the path.
  end = field;
  return true;
}
}  // namespace

// The fields are read strictly in order, and the kinds before the path because they shorten it. An
// empty path is refused. On false the entry may be partly filled.
bool parseLedgerLine(const char* line, size_t len, LedgerEntry& entry) {
  const char* p = line;
  const char* end = line + len;
  return hexField(p, end, entry.hash) && tab(p, end) && decimalField(p, end, entry.size) && tab(p, end) &&
         timeField(p, end, nullptr) && tab(p, end) && timeField(p, end, &entry.cutAt) && tab(p, end) &&
         kindsField(p, end, entry.kinds) && p < end && (entry.path.assign(p, size_t(end - p)), true);
}

namespace {
// The path as records before escaping held it.
std::string plainRecordedPath(const char* path) {
  std::string out;
  for (const char* p = path; *p; ++p) out += (static_cast<unsigned char>(*p) < 0x20) ? '?' : *p;
  return out;
}
}  // namespace

std::string escapeLedgerPath(const char* path) { return percentEscaped(path); }

bool loadLedger(Ledger& ledger, const std::string& startDirectory) {
  ledger = Ledger{};
  ledger.path = startDirectory;
  if (ledger.path.empty() || ledger.path.back() != '/') ledger.path += '/';
  ledger.path += kLedgerName;
  std::string text;
  int error = readLedgerFile(ledger.path, text);
  // A missing file is no trouble: it is a directory without a ledger yet, and goes on as empty
  // text.
  if (error == ELOOP) return false;
  if (error != 0 && error != ENOENT) {
    errorLine("cannot read %s: %s; logs cut before are cut again", ledger.path.c_str(), std::strerror(error));
    return true;
  }
  ledger.empty = text.empty();
  ledger.needsLineEnd = !text.empty() && text.back() != '\n';
  int strange = 0;
  for (size_t at = 0; at < text.size();) {
    size_t nl = text.find('\n', at);
    size_t end = nl == std::string::npos ? text.size() : nl;
    // Made anew for each line, so that nothing of a half-read line is left in the next entry.
    LedgerEntry entry;
    if (parseLedgerLine(text.data() + at, end - at, entry))
      ledger.entries.push_back(entry);
    else if (end > at && text[at] != '#')
      ++strange;
    // Without a final line end this passes the text's size and ends the loop.
    at = end + 1;
  }
  if (strange > 0)
    errorLine("%s: %d line(s) that are not records passed over; the logs they were are cut again",
              ledger.path.c_str(), strange);
  return true;
}

bool ledgerHasSize(const Ledger& ledger, uint64_t size) {
  for (const LedgerEntry& e : ledger.entries)
    if (e.size == size) return true;
  return false;
}

std::vector<uint64_t> ledgerSizesBelow(const Ledger& ledger, uint64_t size) {
  std::vector<uint64_t> sizes;
  for (const LedgerEntry& e : ledger.entries)
    if (e.size > 0 && e.size < size) sizes.push_back(e.size);
  std::sort(sizes.begin(), sizes.end());
  // unique drops only neighbours that are equal, hence the sort before it: 30, 10, 30 become 10,
  // 30.
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}

// Searched from the back, because records are appended and the last is the newest. Both spellings
// of the path are tried. The pointer is into the entries and holds while they are unchanged.
const LedgerEntry* lastRecordOf(const Ledger& ledger, const std::string& path) {
  std::string escaped = escapeLedgerPath(path.c_str());
  std::string plain = plainRecordedPath(path.c_str());
  for (auto e = ledger.entries.rbegin(); e != ledger.entries.rend(); ++e)
    if (e->path == escaped || e->path == plain) return &*e;
  return nullptr;
}

const LedgerEntry* findInLedger(const Ledger& ledger, uint64_t size, uint64_t hash) {
  for (const LedgerEntry& e : ledger.entries)
    if (e.size == size && e.hash == hash) return &e;
  return nullptr;
}

// A log cut once for boards and later for chat counts as cut for both.
uint8_t kindsCutOf(const Ledger& ledger, uint64_t size, uint64_t hash) {
  uint8_t kinds = 0;
  for (const LedgerEntry& e : ledger.entries)
    if (e.size == size && e.hash == hash) kinds |= e.kinds;
  return kinds;
}

void recordInLedger(Ledger& ledger, const char* path, uint16_t date, uint16_t time, uint64_t size,
                    uint64_t hash, uint8_t kinds) {
  if (ledger.path.empty()) return;
  std::string record = ledger.empty ? kHeading : "";
  // Ends the broken line first, or the new record would join it and neither could be read.
  if (ledger.needsLineEnd) record += '\n';
  char fields[128];
  // The zeros in front matter: hexField takes exactly 16 digits, so a hash of 1f is written as
  // 000000000000001f.
  std::snprintf(fields, sizeof fields, "%016" PRIx64 "\t%" PRIu64 "\t%s\t%s\t", hash, size,
                dosStampText(date, time).c_str(), localTimeNow().c_str());
  record += fields;
  record += escapeLedgerPath(path);
  // Left out when the log was cut for every kind, which is how kindsField reads a record without
  // it.
  if (kinds != kAllCutKinds) record += kOnlyField + cutKindNames(kinds);
  record += '\n';
  int error = appendToLedger(ledger.path, record);
  if (error != 0) {
    errorLine("cannot record %s in %s: %s; a later run cuts it again", path, ledger.path.c_str(),
              std::strerror(error));
    // What reached the file, if anything, is a broken line to end first.
    ledger.needsLineEnd = true;
    return;
  }
  // The heading and any missing line end are now in the file, so the next record of this run goes
  // without them.
  ledger.empty = false;
  ledger.needsLineEnd = false;
}
