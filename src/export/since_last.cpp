// The state is a script file of comment lines, so that a later export's
// check of what an export writes accepts it and no page ever runs it. The
// ledger is read here without run control's parser: only its third field,
// the log's date, and the count of its records are needed.
#include "export/since_last.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ledger_file.h"
#include "store/store.h"
#include "store/text_files.h"

namespace {
const char kAt[] = "// last-cut ";
const char kRecords[] = "// ledger-records ";
const char kSize[] = "// size ";

bool begins(const std::string& line, const char* prefix) { return line.compare(0, std::strlen(prefix), prefix) == 0; }

// The log's date of a ledger record, as a StampTime key, and when it was
// cut; false for a line that is no record.
bool recordDate(const std::string& line, long long& key, std::string& cutAt) {
  if (line.empty() || line[0] == '#') return false;
  size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
  size_t c = b == std::string::npos ? b : line.find('\t', b + 1), e = c == std::string::npos ? c : line.find('\t', c + 1);
  if (e == std::string::npos) return false;
  cutAt = line.substr(c + 1, e - c - 1);
  int y, mo, d, h, mi, s;
  if (std::sscanf(line.c_str() + b + 1, "%4d-%2d-%2d %2d:%2d:%2d", &y, &mo, &d, &h, &mi, &s) != 6) return false;
  key = ((((y * 13LL + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s;  // as StampTime::key
  return true;
}
}  // namespace

bool readSinceLast(Store& store, const std::string& statePath, SinceLast& since, int& ledgerError) {
  TextReader input;
  ledgerError = 0;
  errno = 0;
  if (openForRead(store, input, statePath.c_str())) {
    char buf[4096];
    bool any = false;
    for (int n; (n = readLine(input, buf, sizeof buf)) > 0;) {
      std::string line(buf, size_t(n));
      if (!line.empty() && line.back() == '\n') line.pop_back();
      if (begins(line, kAt)) {
        since.lastCut = line.substr(std::strlen(kAt));
        any = true;
      } else if (begins(line, kRecords)) {
        since.ledgerRecords = std::atol(line.c_str() + std::strlen(kRecords));
      } else if (begins(line, kSize)) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos)
          since.sizes[line.substr(tab + 1)] = std::strtoull(line.c_str() + std::strlen(kSize), nullptr, 10);
      }
    }
    bool failed = input.failed;
    int error = input.error;
    closeFile(input);
    if (failed) {
      errno = error ? error : EIO;
      return false;
    }
    since.known = any;
  } else if (errno != ENOENT) {
    return false;
  }
  std::string ledger;
  long records = 0;
  int error = readLedgerFile(store.startDirectory() + "/" + kLedgerName, ledger);
  if (error && error != ENOENT) ledgerError = error;
  for (size_t at = 0; at < ledger.size();) {
    size_t end = ledger.find('\n', at);
    if (end == std::string::npos) end = ledger.size();
    long long key;
    std::string cutAt;
    if (recordDate(ledger.substr(at, end - at), key, cutAt)) {
      if (++records > since.ledgerRecords && since.known) since.newLogDates.insert(key);
      since.lastCutNow = cutAt;
    }
    at = end + 1;
  }
  since.ledgerRecords = records;
  return true;
}

bool changedSince(const SinceLast& since, const std::string& path, uint64_t size) {
  if (!since.known) return false;
  auto it = since.sizes.find(path);
  return it == since.sizes.end() || it->second != size;
}

void writeSinceState(OutFile& file, const SinceLast& since, const std::map<std::string, uint64_t>& sizes) {
  outWrite(file, "// What this export saw, so that the next one can tell what is new. Not loaded by any page.\n");
  outWrite(file, kAt + since.lastCutNow + "\n");
  outWrite(file, kRecords + std::to_string(since.ledgerRecords) + "\n");
  for (const auto& [path, size] : sizes)
    if (path.find('\n') == std::string::npos) outWrite(file, kSize + std::to_string(size) + "\t" + path + "\n");
}
