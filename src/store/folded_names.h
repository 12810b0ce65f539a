// The names of one directory by their folded form, as NameIndex lists
// them. Compact: one board directory per board makes the start directory
// hold hundreds of thousands of entries, and a node-based map of strings
// costs some hundred bytes for each. Here an entry is its two names in one
// block of bytes, a few numbers, and a slot of an open-addressed table.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class FoldedNames {
 public:
  /// The first name listed that folds to `folded` and how many do; count 0
  /// when none does.
  struct Found {
    std::string_view first;
    uint32_t count = 0;
  };
  Found find(std::string_view folded) const;
  /// One more name that folds to `folded`; the first such stays the one found.
  void add(std::string_view folded, std::string_view name);
  /// One name that folds to `folded` fewer. False when that was the first
  /// name of several, which the caller must then list again to tell.
  bool removeOne(std::string_view folded, std::string_view name);
  size_t size() const { return live; }

 private:
  struct Entry {
    uint32_t at = 0;       ///< in bytes: the folded name, then the first name
    uint16_t foldedLength = 0, firstLength = 0;
    uint32_t count = 0;    ///< 0: removed
  };
  static constexpr uint32_t kEmpty = 0, kRemoved = UINT32_MAX;  // slot values; else entry + 1
  size_t slotOf(std::string_view folded) const;
  std::string_view foldedOf(const Entry& e) const { return {bytes.data() + e.at, e.foldedLength}; }
  void grow();

  std::string bytes;
  std::vector<Entry> entries;
  std::vector<uint32_t> slots;  ///< a power of two of them, at most half in use
  size_t used = 0;              ///< slots not empty, removed ones too
  size_t live = 0;
};
