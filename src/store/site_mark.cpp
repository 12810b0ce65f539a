// Looking for an export's mark in a directory.
#include "store/site_mark.h"

#include <sys/stat.h>

#include "platform/os_calls.h"

bool holdsSiteMark(const std::string& dir) {
  struct stat st;
  return os::lstat((dir + "/" + kSiteMark).c_str(), &st) == 0;
}
