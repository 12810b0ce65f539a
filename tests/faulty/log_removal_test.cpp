// -d and a log that a terminal program still writes to: bytes added after
// the pass read the log, just before it is removed, keep it, and the next
// run cuts only them. The append happens in the platform seam's watch of
// the removal itself, the last moment there is.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/faults.h"
#include "platform/run_lock.h"
#include "run/run.h"

namespace {
namespace fs = std::filesystem;

const std::string kFirst = "-- entering room\r\n[a] one\r\n-- exit --\r\n";
const std::string kAdded = "-- entering room\r\n[b] two\r\n-- exit --\r\n";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Where the log goes while the seam is watched; empty once it has grown.
std::string growing;

void growBeforeItsRemoval(faults::Call call, const char* path) {
  if (growing.empty() || (call != faults::Rename && call != faults::Remove) || fs::path(path).filename() != "A.LOG")
    return;
  std::ofstream(growing, std::ios::app | std::ios::binary) << kAdded;
  growing.clear();
}

int cut(const fs::path& dir, std::vector<std::string> args) {
  fs::path home = fs::current_path();
  fs::current_path(dir);
  args.insert(args.begin(), "snipwell");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  auto run = std::make_unique<Run>();
  int code = runCommandLine(*run, int(args.size()), argv.data());
  releaseStartDirectory();
  fs::current_path(home);
  return code;
}

TEST(LogRemoval, ALogGrownJustBeforeItsRemovalIsKeptAndItsNewPartCutNext) {
  faults::setFaults("");
  fs::path dir = fs::temp_directory_path() / ("log-removal-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "A.LOG", std::ios::binary) << kFirst;

  growing = (dir / "A.LOG").string();
  faults::watchChange = growBeforeItsRemoval;
  testing::internal::CaptureStderr();
  int code = cut(dir, {"-d", "-h", "A.LOG"});
  std::string err = testing::internal::GetCapturedStderr();
  faults::watchChange = nullptr;
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(growing.empty()) << "the removal was never watched";
  EXPECT_NE(err.find("A.LOG grew or changed while it was cut; it is kept"), std::string::npos) << err;
  EXPECT_EQ(slurp(dir / "A.LOG"), kFirst + kAdded);
  std::string stamp = slurp(dir / "chat.log").substr(0, slurp(dir / "chat.log").find("\r\n") + 2);
  EXPECT_EQ(slurp(dir / "chat.log"), stamp + "[a] one\r\n");

  // The ledger knows what was cut: only what was added is cut now.
  testing::internal::CaptureStderr();
  EXPECT_EQ(cut(dir, {"-d", "-h", "A.LOG"}), 0);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "");
  EXPECT_FALSE(fs::exists(dir / "A.LOG"));
  EXPECT_EQ(slurp(dir / "chat.log"), stamp + "[a] one\r\n" + stamp + "[b] two\r\n");
  fs::remove_all(dir);
}

// Grown, set aside, and the rename back fails: the run ends, and the next
// one puts the log back and cuts it whole; nothing of it is lost.
TEST(LogRemoval, AGrownLogThatCannotBePutBackEndsTheRunAndIsUndoneByTheNext) {
  fs::path dir = fs::temp_directory_path() / ("log-removal-back-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "A.LOG", std::ios::binary) << kFirst;

  growing = (dir / "A.LOG").string();
  faults::watchChange = growBeforeItsRemoval;
  faults::setFaults("rename:1");
  testing::internal::CaptureStderr();
  int code = cut(dir, {"-d", "-h", "A.LOG"});
  std::string err = testing::internal::GetCapturedStderr();
  faults::watchChange = nullptr;
  faults::setFaults("");
  EXPECT_EQ(code, 2);
  EXPECT_NE(err.find("A.LOG grew while it was cut, and cannot be put back"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "A.LOG"));

  testing::internal::CaptureStderr();
  EXPECT_EQ(cut(dir, {"-d", "-h", "A.LOG"}), 0);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("a stopped run was undone"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir / "A.LOG"));
  std::string chat = slurp(dir / "chat.log");
  std::string stamp = chat.substr(0, chat.find("\r\n") + 2);
  EXPECT_EQ(chat, stamp + "[a] one\r\n" + stamp + "[b] two\r\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".snipwell-ledger", ".snipwell-lock", ".snipwell-pieces", "chat.log", "telegram.log"}));
  fs::remove_all(dir);
}
}  // namespace
