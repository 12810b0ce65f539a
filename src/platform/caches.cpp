#include "platform/caches.h"

#include <sys/stat.h>

#include "platform/names.h"
#include "platform/os_calls.h"
#include "platform/write_cache.h"

namespace {
struct Watcher {
  void (*gone)(dev_t, ino_t) = nullptr;
  void (*forgetAll)() = nullptr;
};
// A few captures at most keep caches of their own.
Watcher watchers[4];
}  // namespace

void watchFileChanges(void (*gone)(dev_t, ino_t), void (*forgetAll)()) {
  for (Watcher& w : watchers) {
    if (w.gone == gone && w.forgetAll == forgetAll) return;
    if (!w.gone && !w.forgetAll) {
      w = {gone, forgetAll};
      return;
    }
  }
}

void releaseFile(const std::string& resolved) {
  struct stat st;
  if (os::lstat(resolved.c_str(), &st) != 0) return;
  releaseParkedFile(st.st_dev, st.st_ino);
  for (const Watcher& w : watchers)
    if (w.gone) w.gone(st.st_dev, st.st_ino);
}

void forgetCaches() {
  forgetListings();
  for (const Watcher& w : watchers)
    if (w.forgetAll) w.forgetAll();
}
