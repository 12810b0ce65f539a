// Whether a link may be followed: by who owns it, never by where it leads.
#include "platform/links.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/os_calls.h"

namespace {
bool ownedByUsOrRoot(const struct stat& st) { return st.st_uid == 0 || st.st_uid == os::effectiveUser(); }
}  // namespace

bool mayFollowLink(const char* path) {
  struct stat st;
  // The lstat comes first because st holds nothing until it succeeds; it looks at the link itself,
  // so the owner tested is the link's, not its target's.
  bool follow = os::lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && ownedByUsOrRoot(st);
  if (!follow) errno = ELOOP;
  return follow;
}

bool isRefusedLink(const char* path) {
  struct stat st;
  return os::lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && !ownedByUsOrRoot(st);
}

std::string refusedLinkOnPath(const std::string& path) {
  // The search starts at 1 so that an absolute path does not give an empty first part. "ABC/DEF"
  // is looked at as "ABC", then whole, when find returns npos.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    std::string part = path.substr(0, end);
    struct stat st;
    if (os::lstat(part.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode) && !ownedByUsOrRoot(st)) return part;
    if (end == std::string::npos) return {};
  }
}
