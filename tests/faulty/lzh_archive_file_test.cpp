// Replacing the day's archive on disk, in a build whose platform seam
// fails a chosen call: at every call of the writer and of the read back, a
// failure leaves the old archive byte for byte and no file beside it.
#include "board/lzh_archive_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "board/lzh_reader.h"
#include "platform/faults.h"
#include "store/store.h"

namespace {
namespace fs = std::filesystem;

// A file that cannot be opened comes back as an empty string, just like an empty one. Binary mode
// keeps the bytes as they lie on disk, which the comparisons below need.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The pointer borrows the string's bytes, so the string must outlive each use. The payloads below
// are namespace constants and the archives named locals.
const unsigned char* u(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// The process id keeps two test processes apart. Within one process the path is the same each
// time, so one Dir must be gone before the next is made; the loops below see to that by their
// scope.
struct Dir {
  fs::path path = fs::temp_directory_path() / ("lzh-file-" + std::to_string(::getpid()));
  Dir() { fs::remove_all(path), fs::create_directories(path); }
  ~Dir() { fs::remove_all(path); }
};

const std::string kOld = std::string(2000, 'o') + "old note\r\n", kNew = "new note\r\n";

TEST(LzhArchiveFile, MakesThenExtendsTheArchive) {
  faults::setFaults("");
  Dir dir;
  std::string archive = (dir.path / "94-5-14.lzh").string();
  Store store;
  int error = -1;
  ASSERT_EQ(appendToArchiveFile(store, archive.c_str(), {"ABC\\DEF.005", u(kOld), kOld.size(), 0x1cae, 0}, error),
            LzhWriteError::None);
  std::string first = slurp(archive);
  ASSERT_EQ(appendToArchiveFile(store, archive.c_str(), {"ABC\\DEF.006", u(kNew), kNew.size(), 0x1cae, 0}, error),
            LzhWriteError::None);
  std::string second = slurp(archive);
  // The last byte is left out because it is the archive's end mark, which the second member's
  // header takes the place of. All before it must stay as it was.
  EXPECT_EQ(second.substr(0, first.size() - 1), first.substr(0, first.size() - 1));
  LzhListing listing = listLzhArchive(u(second), second.size());
  EXPECT_TRUE(listing.whole);
  ASSERT_EQ(listing.members.size(), 2u);
  EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{"94-5-14.lzh"});
}

TEST(LzhArchiveFile, AFailureAtAnyCallLeavesTheOldArchive) {
  // The number counts calls of that kind from setFaults on. read:3 is the read back's first read,
  // so reads 1 and 2 belong to the old archive.
  struct Row {
    const char* fault;
    LzhWriteError want;
  } rows[] = {
      {"open:1", LzhWriteError::Read},    // the old archive
      {"read:1", LzhWriteError::Read},    //
      {"close:1", LzhWriteError::Read},   //
      {"open:2", LzhWriteError::Open},    // the new one beside it
      {"write:1", LzhWriteError::Write},  //
      {"close:2", LzhWriteError::Close},  //
      {"rename:1", LzhWriteError::Rename},
      {"open:3", LzhWriteError::ReadBack},  // the read back
      {"read:3", LzhWriteError::ReadBack},  //
      {"close:3", LzhWriteError::ReadBack},
  };
  for (const Row& row : rows) {
    Dir dir;
    std::string archive = (dir.path / "94-5-14.lzh").string();
    faults::setFaults("");
    Store store;
    int error = 0;
    ASSERT_EQ(appendToArchiveFile(store, archive.c_str(), {"ABC\\DEF.005", u(kOld), kOld.size(), 0x1cae, 0}, error),
              LzhWriteError::None);
    const std::string before = slurp(archive);
    // Set after the first append and the copy in `before`, so that the counting starts with the
    // second append.
    faults::setFaults(row.fault);
    EXPECT_EQ(appendToArchiveFile(store, archive.c_str(), {"ABC\\DEF.006", u(kNew), kNew.size(), 0x1cae, 0}, error),
              row.want)
        << row.fault;
    // The sum shows that the fault did strike, and that clearing up after it failed no further
    // call. It is taken before the faults are reset below.
    EXPECT_EQ(faults::failedCount(faults::Open) + faults::failedCount(faults::Read) +
                  faults::failedCount(faults::Close) + faults::failedCount(faults::Write) +
                  faults::failedCount(faults::Rename),
              1)
        << row.fault;
    EXPECT_NE(error, 0) << row.fault;
    faults::setFaults("");
    EXPECT_EQ(slurp(archive), before) << row.fault;
    EXPECT_EQ(filesIn(dir.path), std::vector<std::string>{"94-5-14.lzh"}) << row.fault;
  }
}

// A missing archive is made; one that cannot be read because it is not
// there is not a failure, but any other failure to read is.
TEST(LzhArchiveFile, AFailureWhenThereIsNoArchiveLeavesNothing) {
  // With no old archive to read, the numbers mean other calls than in the rows above: close:1 is
  // now the new file's close, and read:1 belongs to the read back.
  for (const char* fault : {"open:1", "write:1", "close:1", "rename:1", "open:2", "read:1"}) {
    Dir dir;
    std::string archive = (dir.path / "94-5-14.lzh").string();
    faults::setFaults(fault);
    Store store;
    int error = 0;
    EXPECT_NE(appendToArchiveFile(store, archive.c_str(), {"ABC\\DEF.005", u(kOld), kOld.size(), 0x1cae, 0}, error),
              LzhWriteError::None)
        << fault;
    faults::setFaults("");
    EXPECT_TRUE(filesIn(dir.path).empty()) << fault;
  }
}
}  // namespace
