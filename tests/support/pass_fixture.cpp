#include "support/pass_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "platform/directory.h"
#include "platform/dos_time.h"
#include "platform/screen.h"
#include "platform/text_file.h"

void PassFixture::SetUp() {
  char here[PATH_MAX];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  before_ = here;
  // The screen goes to a file beside the sandbox, not into it.
  screenFlush();
  char name[] = "/tmp/snipwell-screen-XXXXXX";
  screenFd_ = mkstemp(name);
  ASSERT_GE(screenFd_, 0);
  screenPath_ = name;
  savedOut_ = dup(1);
  ASSERT_GE(savedOut_, 0);
  ASSERT_EQ(dup2(screenFd_, 1), 1);
}

void PassFixture::TearDown() {
  closeAllFiles();
  screenFlush();
  if (savedOut_ >= 0) {
    dup2(savedOut_, 1);
    close(savedOut_);
  }
  if (screenFd_ >= 0) close(screenFd_);
  if (!screenPath_.empty()) unlink(screenPath_.c_str());
  pass_.reset();
  ASSERT_EQ(chdir(before_.c_str()), 0);
  recordStartDirectory();
}

PassContext& PassFixture::startPass(const std::string& log, const RunOptions& runOptions) {
  closeAllFiles();
  options = runOptions;
  box.write("A.LOG", log);
  EXPECT_EQ(chdir(box.dir().c_str()), 0);
  EXPECT_TRUE(recordStartDirectory());
  DosDateTime stamp = dosDateTime(testTime());
  logPath_ = box.path("A.LOG");
  streams_ = std::make_unique<Streams>();
  pass_ = std::make_unique<PassContext>(options, LogEntry{logPath_.c_str(), stamp.date, stamp.time}, streams_->log,
                                        streams_->capture, streams_->side);
  EXPECT_TRUE(openForRead(pass_->logStream, logPath_.c_str()));
  return *pass_;
}

std::string PassFixture::screen() {
  screenFlush();
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = pread(screenFd_, buf, sizeof buf, off_t(text.size()))) > 0;) text.append(buf, size_t(n));
  EXPECT_EQ(ftruncate(screenFd_, 0), 0);
  EXPECT_EQ(lseek(screenFd_, 0, SEEK_SET), 0);
  return text;
}

std::string PassFixture::file(const std::string& rel) {
  flushAllFiles();
  return box.read(rel);
}
