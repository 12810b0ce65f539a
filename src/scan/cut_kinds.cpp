// Kind names as users type them after --only and as the ledger keeps them.
#include "scan/cut_kinds.h"

#include <cstring>

namespace {
// The index of a name is its bit in CutKind, so "mail" at 3 gives 1 << 3 = 8; keep both in the
// same order.
constexpr char kNames[][9] = {"telegram", "chat", "topics", "mail", "sendmail", "boards", "talk"};
}  // namespace

bool parseCutKinds(const char* list, uint8_t& kinds, std::string& wrong) {
  kinds = 0;
  for (const char* p = list;; ++p) {
    const char* end = std::strchr(p, ',');
    size_t len = end ? size_t(end - p) : std::strlen(p);
    int found = -1;
    for (int i = 0; i < int(std::size(kNames)); ++i)
      if (std::strlen(kNames[i]) == len && std::strncmp(p, kNames[i], len) == 0) found = i;
    // An empty word matches no name, so "", "chat," and "chat,,mail" all fail, with `wrong` empty;
    // `kinds` keeps the bits of the words before it.
    if (found < 0) {
      wrong.assign(p, len);
      return false;
    }
    kinds |= uint8_t(1u << found);
    if (!end) return true;
    // Left on the comma, which the loop's ++p steps over.
    p = end;
  }
}

std::string cutKindNames(uint8_t kinds) {
  std::string names;
  for (int i = 0; i < int(std::size(kNames)); ++i)
    if (kinds & (1u << i)) names += (names.empty() ? "" : ",") + std::string(kNames[i]);
  return names;
}

// Spelled out apart from kNames, so a new kind must be added here too.
const char* allCutKindNames() { return "telegram, chat, topics, mail, sendmail, boards, talk"; }
