// The layering the pass context stands for: below run control, code gets
// the run's options and the log's entry from its context, never from run
// control's globals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

TEST(Layout, NothingBelowRunControlReadsItsState) {
  const fs::path src = fs::path(SNIPWELL_SOURCE_DIR) / "src";
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    fs::path rel = fs::relative(entry.path(), src);
    if (*rel.begin() == "run") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      bool reaches = line.rfind("#include", 0) == 0 && (line.find("\"run/options.h\"") != std::string::npos ||
                                                         line.find("\"run/log_table.h\"") != std::string::npos);
      EXPECT_FALSE(reaches) << rel.string() << ":" << n << ": " << line;
    }
  }
  EXPECT_GT(files, 0) << "no sources found below " << src;
}
