/*
 * Counts the calls made under each fault name and tells the caller which one is to fail or to end
 * the process. The setting is read at the first question asked, or put in place by setFaults,
 * which also zeroes the counts.
 */
#include "platform/faults.h"

#include <cstdlib>
#include <cstring>

namespace faults {
namespace {
// In the order of enum Call, which indexes this table: a name out of place would make a different
// call fail.
[[maybe_unused]] const char* const kNames[CallCount] = {
    "open", "read", "write", "close", "rename", "remove", "mkdir", "chdir",
    "stat", "opendir", "getcwd", "screen", "isatty", "signal", "spawn", "ledger", "lock", "look", "journal", "truncate", "link", "mark", "own", "index"};
long seen[CallCount];
long failAt[CallCount];
long failed[CallCount];
long changes = 0;
long dieAt = 0;
bool parsed = false;

void parseSpec(const char* spec) {
  parsed = true;
  for (int c = 0; c < CallCount; ++c) seen[c] = failAt[c] = failed[c] = 0;
  changes = dieAt = 0;
#ifdef SNIPWELL_FAULTS
  while (spec && *spec) {
    if (std::strncmp(spec, "die:", 4) == 0) dieAt = std::strtol(spec + 4, nullptr, 10);
    for (int c = 0; c < CallCount; ++c) {
      size_t n = std::strlen(kNames[c]);
      // "opendir:2" also begins with "open", but the byte after those four is 'd' and no colon, so
      // only opendir is set.
      if (std::strncmp(spec, kNames[c], n) == 0 && spec[n] == ':')
        failAt[c] = std::strtol(spec + n + 1, nullptr, 10);
    }
    spec = std::strchr(spec, ',');
    if (spec) ++spec;
  }
#else
  (void)spec;
#endif
}
}  // namespace

void (*watchChange)(Call call, const char* path) = nullptr;

bool shouldFail(Call call) {
  if (!parsed) parseSpec(std::getenv("SNIPWELL_FAULT"));
  ++seen[call];
  // Only the Nth call fails: with "read:3" the fourth read goes through again.
  if (failAt[call] <= 0 || seen[call] != failAt[call]) return false;
  ++failed[call];
  return true;
}

bool shouldDie() {
#ifdef SNIPWELL_FAULTS
  if (!parsed) parseSpec(std::getenv("SNIPWELL_FAULT"));
  // The count is at least 1 here, so a dieAt of 0 matches nothing.
  return ++changes == dieAt;
#else
  return false;
#endif
}

long changesSeen() { return changes; }

void setFaults(const char* spec) { parseSpec(spec); }

long failedCount(Call call) { return failed[call]; }
}  // namespace faults
