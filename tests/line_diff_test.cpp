// The lines removed and added between two versions of a note.
#include <gtest/gtest.h>

#include <string>

#include "export/line_diff.h"

namespace {
// The diff as one string: "=a" kept, "-a" removed, "+a" added, by line.
std::string diffOf(const std::string& older, const std::string& newer, size_t maxChanges = 500) {
  // The pieces are views into the two arguments, so both strings must outlive them.
  std::vector<std::string_view> a = splitLines(older), b = splitLines(newer);
  std::string out;
  for (const DiffLine& d : diffLines(a, b, maxChanges)) {
    // An added line exists only in the newer text, so only then is d.newer the index to use.
    std::string_view line = d.op == DiffLine::Added ? b[d.newer] : a[d.older];
    out += d.op == DiffLine::Same ? '=' : d.op == DiffLine::Removed ? '-' : '+';
    // A last line may have no newline; find then gives npos and substr takes it whole. So "b" and
    // "b\n" both print as b, yet differ: "-b +b".
    out += line.substr(0, line.find('\n'));
    out += ' ';
  }
  return out;
}

TEST(LineDiff, MarksOnlyTheLinesThatChanged) {
  struct {
    const char* what;
    const char* older;
    const char* newer;
    const char* diff;
  } cases[] = {
      {"one line changed", "a\nsat\nc\n", "a\nsun\nc\n", "=a -sat +sun =c "},
      {"a line added in the middle", "a\nb\n", "a\nx\nb\n", "=a +x =b "},
      {"lines removed at both ends", "x\na\nb\ny\n", "a\nb\n", "-x =a =b -y "},
      {"repeated lines keep the longest run", "a\nb\na\nb\n", "a\nb\n", "=a =b -a -b "},
      {"a last line without its end differs from one with it", "a\nb", "a\nb\n", "=a -b +b "},
      {"no change", "a\nb\n", "a\nb\n", "=a =b "},
      {"from nothing", "", "a\n", "+a "},
      {"moved line", "a\nb\nc\n", "c\na\nb\n", "+c =a =b -c "},
  };
  for (const auto& c : cases) EXPECT_EQ(diffOf(c.older, c.newer), c.diff) << c.what;
}

TEST(LineDiff, PastItsLimitATextCountsAsRewritten) {
  // Turning b into x and d into y takes four changes, over the limit of 1. The common first line
  // stays, but c is removed and added again though both texts hold it.
  EXPECT_EQ(diffOf("a\nb\nc\nd\n", "a\nx\nc\ny\n", 1), "=a -b -c -d +x +c +y ");
  // Still every line of both, each once.
  std::string older, newer;
  // Only the 286 multiples of 7 below 2000 are in both texts, so at least 1714 lines go and 1714
  // come.
  for (int i = 0; i < 2000; ++i) {
    older += std::to_string(i) + "\n";
    newer += std::to_string(i * 7) + "\n";
  }
  std::vector<std::string_view> a = splitLines(older), b = splitLines(newer);
  std::vector<DiffLine> d = diffLines(a, b);
  size_t removed = 0, added = 0, same = 0;
  for (const DiffLine& l : d) (l.op == DiffLine::Removed ? removed : l.op == DiffLine::Added ? added : same)++;
  // A kept line counts towards both texts.
  EXPECT_EQ(removed + same, a.size());
  EXPECT_EQ(added + same, b.size());
}
}  // namespace
