// The pages and assets are opened and closed through here, so that a
// failure is put in words where it happens and only the first one is kept.
#include "export/site.h"

#include <cerrno>
#include <cstring>

#include "platform/screen.h"

// Reads errno, so call it straight after the failing call or restore errno first.
void siteFailed(Site& site, const std::string& what) {
  if (site.failure.empty()) site.failure = what + ": " + std::strerror(errno);
}

bool openSiteFile(Site& site, OutFile& file, const std::string& name) {
  if (createOutFile(file, (site.building + "/" + name).c_str())) return true;
  siteFailed(site, "cannot create " + name);
  return false;
}

bool closeSiteFile(Site& site, OutFile& file) {
  if (closeOutFile(file)) return true;
  // An error stored in the file takes precedence over whatever errno holds after closing.
  errno = file.error ? file.error : errno;
  siteFailed(site, "cannot write " + file.path);
  return false;
}

void reportUndecodable(Site& site, const std::string& file, long bytes) {
  if (bytes == 0) return;
  site.undecodable += bytes;
  errorLine("%s: %ld byte(s) are not Shift-JIS; shown as U+FFFD", file.c_str(), bytes);
}
