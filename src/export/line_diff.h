// What changed between two versions of a text, line by line: the shortest
// list of lines removed and added that turns the older into the newer
// (Myers' difference algorithm), as a wiki's history shows it.
#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

struct DiffLine {
  enum Op : unsigned char { Same, Removed, Added } op;
  size_t older;  ///< the line's index in the older text (Same, Removed)
  size_t newer;  ///< and in the newer (Same, Added)
};

/// The lines of both texts in order, each once: kept, removed from `older`
/// or added in `newer`. Past `maxChanges` changed lines the search stops
/// and the texts count as wholly different: all removed, then all added.
std::vector<DiffLine> diffLines(const std::vector<std::string_view>& older, const std::vector<std::string_view>& newer,
                                size_t maxChanges = 500);

/// `text` cut after each "\n"; a last line without one counts too.
std::vector<std::string_view> splitLines(std::string_view text);
