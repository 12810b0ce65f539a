// The start directory's lock between processes of different users: in a
// shared directory the lock file belongs to whoever made it first.
#include "platform/run_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/sandbox.h"

namespace {
int reportFd = -1;

void reportWaiting(const std::string&, long pid) {
  if (write(reportFd, &pid, sizeof pid) != sizeof pid) _exit(4);
}

void neverWaits(const std::string&, long) { _exit(5); }

TEST(RunLock, ALockFileThisUserMayOnlyReadStillKeepsItsRunApartFromTheOwners) {
  Sandbox box;
  ASSERT_EQ(chmod(box.dir().c_str(), 0755), 0);
  int held[2], go[2], report[2];
  ASSERT_EQ(pipe(held), 0);
  ASSERT_EQ(pipe(go), 0);

  // The owner's run: makes the lock file, holds the lock until told to end.
  pid_t owner = fork();
  ASSERT_GE(owner, 0);
  if (owner == 0) {
    if (lockStartDirectory(box.dir(), neverWaits) != 0) _exit(1);
    char c = 'x';
    if (write(held[1], &c, 1) != 1 || read(go[0], &c, 1) != 1) _exit(2);
    _exit(0);
  }
  char c;
  ASSERT_EQ(read(held[0], &c, 1), 1);
  ASSERT_EQ(chmod((box.dir() + "/" + kRunLockName).c_str(), 0644), 0);
  // Made after the owner's fork, so that only the other run can write it:
  // a run that does not wait then ends the read below instead of hanging.
  ASSERT_EQ(pipe(report), 0);

  // Another user's run: may read the lock file, not write it.
  pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    if (geteuid() == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    } else if (chmod((box.dir() + "/" + kRunLockName).c_str(), 0444) != 0) {
      _exit(3);
    }
    reportFd = report[1];
    _exit(lockStartDirectory(box.dir(), reportWaiting) == 0 ? 0 : 6);
  }
  close(report[1]);
  long waitedFor = 0;
  bool waited = read(report[0], &waitedFor, sizeof waitedFor) == ssize_t(sizeof waitedFor);
  EXPECT_TRUE(waited) << "the other user's run took no lock";
  EXPECT_EQ(waitedFor, long(owner));
  ASSERT_EQ(write(go[1], "x", 1), 1);

  int status = 0;
  ASSERT_EQ(waitpid(owner, &status, 0), owner);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
}  // namespace
