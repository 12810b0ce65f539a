/*
 * Passes word of a file about to go, or of another program's run, to the registered callbacks and
 * to the platform's own caches.
 */
#include "platform/caches.h"

#include <sys/stat.h>

#include "platform/names.h"
#include "platform/os_calls.h"
#include "platform/write_cache.h"

namespace {
struct Watcher {
  void (*gone)(const std::string&) = nullptr;
  void (*forgetAll)() = nullptr;
};
// A few captures at most keep caches of their own.
Watcher watchers[4];
}  // namespace

void watchFileChanges(void (*gone)(const std::string&), void (*forgetAll)()) {
  for (Watcher& w : watchers) {
    // Slots fill from the front, so a pair already registered is met before the first free slot.
    if (w.gone == gone && w.forgetAll == forgetAll) return;
    if (!w.gone && !w.forgetAll) {
      w = {gone, forgetAll};
      return;
    }
  }
}

void releaseFile(const std::string& resolved) {
  std::string place = startRelative(resolved);
  for (const Watcher& w : watchers)
    if (w.gone) w.gone(place);
  struct stat st;
  // Kept files are found by device and inode, which can be read only while the name still exists;
  // hence the call before removal.
  if (os::lstat(resolved.c_str(), &st) == 0) releaseKeptFile(st.st_dev, st.st_ino);
}

void forgetCaches() {
  forgetListings();
  for (const Watcher& w : watchers)
    if (w.forgetAll) w.forgetAll();
}
