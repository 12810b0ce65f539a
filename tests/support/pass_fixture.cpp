/*
 * Runs a capture inside the test process. startPass writes the log into the sandbox, enters that
 * directory and builds the store, streams and context; cut then runs the capture with descriptor 1
 * pointed at a temporary file, and the text gathers in screen_ until screen() takes it. startPass
 * has to come before cut and file, which use the objects it makes.
 */
#include "support/pass_fixture.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/dos_time.h"
#include "platform/screen.h"
#include "store/store.h"
#include "store/text_files.h"

void PassFixture::SetUp() {
  char here[PATH_MAX];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  before_ = here;
}

void PassFixture::TearDown() {
  if (store_) store_->closeAll();
  // The context was built on the store, so it goes first.
  pass_.reset();
  store_.reset();
  ASSERT_EQ(chdir(before_.c_str()), 0);
}

PassContext& PassFixture::startPass(const std::string& log, const RunOptions& runOptions) {
  if (store_) store_->closeAll();
  pass_.reset();
  options = runOptions;
  box.write("A.LOG", log);
  EXPECT_EQ(chdir(box.dir().c_str()), 0);
  store_ = std::make_unique<Store>();
  EXPECT_TRUE(store_->recordStart());
  DosDateTime stamp = dosDateTime(testTime());
  logPath_ = box.path("A.LOG");
  streams_ = std::make_unique<PassStreams>();
  pass_ = std::make_unique<PassContext>(options, boards, *store_, LogEntry{logPath_.c_str(), stamp.date, stamp.time},
                                        *streams_);
  EXPECT_TRUE(openLog(*store_, pass_->logStream, logPath_.c_str(), nullptr));
  return *pass_;
}

PieceEnd PassFixture::cut(PieceEnd (*capture)(PassContext&)) {
  // Standard output goes to a file beside the sandbox while the capture
  // runs, and back before anything of the test is printed.
  screenFlush();
  // Text still buffered here would otherwise land in the capture's file.
  std::fflush(stdout);
  char name[] = "/tmp/snipwell-screen-XXXXXX";
  int file = mkstemp(name);
  int saved = dup(1);
  EXPECT_TRUE(file >= 0 && saved >= 0 && dup2(file, 1) == 1);
  PieceEnd end = capture(*pass_);
  // Has to come before descriptor 1 is switched back, or the capture's last text would miss the
  // file.
  screenFlush();
  dup2(saved, 1);
  close(saved);
  char buf[4096];
  off_t at = 0;
  // Reads from offset 0 whatever position the writes left.
  for (ssize_t n; (n = pread(file, buf, sizeof buf, at)) > 0; at += n) screen_.append(buf, size_t(n));
  close(file);
  unlink(name);
  return end;
}

std::string PassFixture::screen() { return std::exchange(screen_, ""); }

std::string PassFixture::file(const std::string& rel) {
  store_->flushAll();
  return box.read(rel);
}
