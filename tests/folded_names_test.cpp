// A directory's names by their folded form: found again through growth and
// removals, the first of names that fold alike kept, and the removal of
// that first one told to the caller.
#include <gtest/gtest.h>

#include <string>

#include "store/folded_names.h"

namespace {
std::string folded(std::string name) {
  for (char& c : name) c = c >= 'a' && c <= 'z' ? char(c - 32) : c;
  return name;
}
}  // namespace

TEST(FoldedNames, FindsEveryNameThroughGrowthAndRemovals) {
  FoldedNames names;
  for (int i = 0; i < 5000; ++i) {
    std::string name = "b" + std::to_string(i);
    names.add(folded(name), name);
  }
  // Every other one gone: their slots are passed over, and reused.
  for (int i = 0; i < 5000; i += 2) EXPECT_TRUE(names.removeOne(folded("b" + std::to_string(i)), "b" + std::to_string(i)));
  for (int i = 0; i < 5000; i += 2) names.add(folded("c" + std::to_string(i)), "c" + std::to_string(i));
  EXPECT_EQ(names.size(), 5000u);
  for (int i = 0; i < 5000; ++i) {
    FoldedNames::Found odd = names.find(folded("B" + std::to_string(i)));
    EXPECT_EQ(odd.count, i % 2 ? 1u : 0u) << i;
    if (i % 2) {
      EXPECT_EQ(odd.first, "b" + std::to_string(i));
    }
    EXPECT_EQ(names.find(folded("c" + std::to_string(i))).count, i % 2 ? 0u : 1u) << i;
  }
}

TEST(FoldedNames, KeepsTheFirstOfNamesThatFoldAlike) {
  FoldedNames names;
  names.add("ROOM12.LOG", "Room12.log");
  names.add("ROOM12.LOG", "ROOM12.LOG");
  FoldedNames::Found both = names.find("ROOM12.LOG");
  EXPECT_EQ(both.count, 2u);
  EXPECT_EQ(both.first, "Room12.log");
  // The first of two cannot go without a listing to say which comes next.
  EXPECT_FALSE(names.removeOne("ROOM12.LOG", "Room12.log"));
  EXPECT_TRUE(names.removeOne("ROOM12.LOG", "ROOM12.LOG"));
  EXPECT_EQ(names.find("ROOM12.LOG").count, 1u);
  EXPECT_TRUE(names.removeOne("ROOM12.LOG", "Room12.log"));
  EXPECT_EQ(names.find("ROOM12.LOG").count, 0u);
  EXPECT_TRUE(names.removeOne("NONE", "none"));
}
