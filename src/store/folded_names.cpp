// An open-addressed table of a directory's names by their folded form.
#include "store/folded_names.h"

#include <functional>

namespace {
size_t hashOf(std::string_view folded) { return std::hash<std::string_view>()(folded); }
}  // namespace

// The slot holding `folded`, or the empty one where it would go.
size_t FoldedNames::slotOf(std::string_view folded) const {
  // The mask works because the slot count is a power of two. There must be slots already: find and
  // removeOne check for that, and add grows first.
  size_t mask = slots.size() - 1;
  size_t reuse = SIZE_MAX;
  for (size_t i = hashOf(folded) & mask;; i = (i + 1) & mask) {
    uint32_t s = slots[i];
    // The empty slot ends the search, and one always exists because at most half are in use. A
    // removed slot passed on the way is preferred, so callers must test for both values.
    if (s == kEmpty) return reuse != SIZE_MAX ? reuse : i;
    if (s == kRemoved) {
      if (reuse == SIZE_MAX) reuse = i;
      continue;
    }
    if (foldedOf(entries[s - 1]) == folded) return i;
  }
}

FoldedNames::Found FoldedNames::find(std::string_view folded) const {
  if (slots.empty()) return {};
  uint32_t s = slots[slotOf(folded)];
  if (s == kEmpty || s == kRemoved) return {};
  const Entry& e = entries[s - 1];
  // The view points into `bytes`, which a later add may reallocate.
  return {std::string_view(bytes.data() + e.at + e.foldedLength, e.firstLength), e.count};
}

void FoldedNames::grow() {
  std::vector<uint32_t> old;
  old.swap(slots);
  slots.assign(old.empty() ? 16 : old.size() * 2, kEmpty);
  used = 0;
  for (uint32_t s : old) {
    // Removed slots are dropped here, which is why `used` is counted afresh.
    if (s == kEmpty || s == kRemoved) continue;
    size_t mask = slots.size() - 1;
    size_t i = hashOf(foldedOf(entries[s - 1])) & mask;
    while (slots[i] != kEmpty) i = (i + 1) & mask;
    slots[i] = s;
    ++used;
  }
}

void FoldedNames::add(std::string_view folded, std::string_view name) {
  // Growing comes before slotOf, since it moves every slot. With 16 slots the ninth used one would
  // give 18 > 16, so the table doubles to 32.
  if ((used + 1) * 2 > slots.size()) grow();
  size_t i = slotOf(folded);
  if (slots[i] != kEmpty && slots[i] != kRemoved) {
    ++entries[slots[i] - 1].count;
    return;
  }
  if (slots[i] == kEmpty) ++used;
  Entry e;
  e.at = uint32_t(bytes.size());
  e.foldedLength = uint16_t(folded.size());
  e.firstLength = uint16_t(name.size());
  e.count = 1;
  bytes.append(folded).append(name);
  entries.push_back(e);
  slots[i] = uint32_t(entries.size());
  ++live;
}

bool FoldedNames::removeOne(std::string_view folded, std::string_view name) {
  if (slots.empty()) return true;
  size_t i = slotOf(folded);
  uint32_t s = slots[i];
  if (s == kEmpty || s == kRemoved) return true;
  Entry& e = entries[s - 1];
  if (e.count == 1) {
    e.count = 0;
    // Marking the slot empty would cut the probe chain and hide names placed beyond it.
    slots[i] = kRemoved;
    --live;
    return true;
  }
  if (std::string_view(bytes.data() + e.at + e.foldedLength, e.firstLength) == name) return false;
  --e.count;
  return true;
}
