#include "platform/faults.h"

#include <cstdlib>
#include <cstring>

namespace faults {
namespace {
const char* const kNames[CallCount] = {"open",   "read",   "write", "close",
                                       "rename", "remove", "mkdir", "chdir"};
long seen[CallCount];
long failAt[CallCount];
bool parsed = false;

void parse() {
  parsed = true;
#ifdef SNIPWELL_FAULTS
  const char* spec = std::getenv("SNIPWELL_FAULT");
  while (spec && *spec) {
    for (int c = 0; c < CallCount; ++c) {
      size_t n = std::strlen(kNames[c]);
      if (std::strncmp(spec, kNames[c], n) == 0 && spec[n] == ':')
        failAt[c] = std::strtol(spec + n + 1, nullptr, 10);
    }
    spec = std::strchr(spec, ',');
    if (spec) ++spec;
  }
#endif
}
}  // namespace

bool shouldFail(Call call) {
  if (!parsed) parse();
  ++seen[call];
  return failAt[call] > 0 && seen[call] == failAt[call];
}
}  // namespace faults
