// The ledger file's own calls, counted apart for fault injection, and the
// local time its records are stamped with.
#include "platform/ledger_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <ctime>

#include "platform/os_calls.h"

int readLedgerFile(const std::string& path, std::string& out) {
  out.clear();
  // Without O_NONBLOCK a ledger that is a named pipe would hang the run;
  // a link there may lead to another user's file, which its records would
  // be appended to.
  int fd = os::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW, 0, faults::Ledger);
  if (fd < 0) return errno;
  char block[16384];
  ssize_t n;
  while ((n = os::read(fd, block, sizeof block, faults::Ledger)) > 0) out.append(block, size_t(n));
  int error = n < 0 ? errno : 0;
  os::close(fd, faults::Ledger);
  return error;
}

int appendToLedger(const std::string& path, const std::string& record) {
  int fd = os::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW, 0666, faults::Ledger);
  if (fd < 0) return errno;
  // One write: a record is whole or, on a full disk, a broken last line
  // that the next read passes over.
  ssize_t n = os::write(fd, record.data(), record.size(), faults::Ledger);
  int error = n < 0 ? errno : (size_t(n) < record.size() ? ENOSPC : 0);
  if (os::close(fd, faults::Ledger) != 0 && error == 0) error = errno;
  return error;
}

std::string localTimeNow() {
  struct tm t {};
  char text[32] = "0000-00-00 00:00:00";
  if (os::localTime(os::now(), t)) strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
  return text;
}
