// The folders of src/ are floors: a file includes only its own folder's
// headers and those of the floors below it, so the folders' includes form
// no circle, and nothing below run control reaches into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {
// From the ground floor up. A new folder gets its floor here.
const std::map<std::string, int> kFloors = {
    {"text", 0}, {"platform", 1}, {"store", 2}, {"scan", 3}, {"capture", 4},
    {"board", 5}, {"talk", 6},    {"export", 7}, {"run", 8},
};

// Calls `visit(folder, file, line number, included folder, line)` for every
// include of a header of src/.
template <typename Visit>
int forEachInclude(Visit visit) {
  const fs::path src = fs::path(SNIPWELL_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), src);
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (line.rfind("#include \"", 0) != 0) continue;
      size_t slash = line.find('/', 10);
      if (slash == std::string::npos) continue;
      visit(rel.begin()->string(), rel.string(), n, line.substr(10, slash - 10), line);
    }
  }
  return files;
}

TEST(Layout, EachFolderIncludesOnlyTheFloorsBelowIt) {
  int files = forEachInclude([](const std::string& folder, const std::string& file, int n,
                                const std::string& included, const std::string& line) {
    auto from = kFloors.find(folder);
    auto to = kFloors.find(included);
    ASSERT_NE(from, kFloors.end()) << "src/" << folder << " has no floor in kFloors";
    ASSERT_NE(to, kFloors.end()) << file << ":" << n << ": " << line;
    EXPECT_TRUE(from == to || to->second < from->second)
        << file << ":" << n << " includes a floor above its own: " << line;
  });
  EXPECT_GT(files, 0) << "no sources found below src/";
}

// Run control's state is the Run, handed down: no code below it reads it.
TEST(Layout, NothingBelowRunControlReadsItsState) {
  int files = forEachInclude([](const std::string& folder, const std::string& file, int n,
                                const std::string& included, const std::string& line) {
    if (folder != "run") {
      EXPECT_NE(included, "run") << file << ":" << n << ": " << line;
    }
  });
  EXPECT_GT(files, 0);
}
}  // namespace
