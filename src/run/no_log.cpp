// The lines that tell why no log was found, in the order a user checks:
// the name given, the directories searched, $LOG.
#include "run/no_log.h"

#include <cerrno>
#include <cstring>

#include "platform/listing.h"
#include "platform/os_calls.h"
#include "platform/screen.h"
#include "store/dir_search.h"

namespace {
// Explains an empty search on standard error, going from the pattern to the directories and ending
// early once a cause settles the matter. tellNoLog first checks whether a plain name is a
// directory or special file, then reports on the directory the pattern points to, and last on
// $LOG. Paths are made absolute against the start directory, so the messages show where a relative
// pattern led.
std::string absolute(const std::string& startDirectory, const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  std::string out = startDirectory;
  if (out.empty() || out.back() != '/') out += '/';
  return out + path;
}

std::string searchedDirectory(const std::string& startDirectory, const std::string& pattern) {
  std::string dir = directoryPart(pattern.c_str());
  // A pattern without a directory part, such as *.LOG, was searched for in the start directory
  // itself.
  return dir.empty() ? startDirectory : absolute(startDirectory, dir);
}

bool hasWildcard(const char* pattern) { return std::strpbrk(pattern, "*?") != nullptr; }

// "no log matches", or why the directory could not be searched at all.
void tellSearched(const char* pattern, const std::string& directory) {
  // Opened only to learn whether it can be: a directory that cannot be read would otherwise be
  // reported as one without matches.
  os::Dir* d = os::openDir(directory.c_str());
  if (!d) {
    errorLine("cannot search %s for %s: %s", directory.c_str(), pattern, std::strerror(errno));
    return;
  }
  os::closeDir(d);
  errorLine("no log matches %s in %s", pattern, directory.c_str());
}
}  // namespace

void tellNoLog(const char* pattern, const std::string& startDirectory, const char* logValue, int ownFiles) {
  DirEntry named;
  // A pattern with * or ? is for the search to expand, so it is not looked up as a name. A regular
  // file goes on to the lines below, where it may count among the cutter's own files.
  if (!hasWildcard(pattern) && statEntry(pattern, named) && named.kind != DirEntry::File) {
    if (named.kind == DirEntry::Directory)
      errorLine("%s is a directory, not a log; name the logs in it, as in snipwell '%s/*.LOG'", pattern, pattern);
    else
      errorLine("%s is not a regular file, so it is no log", pattern);
    return;
  }
  tellSearched(pattern, searchedDirectory(startDirectory, pattern));
  if (ownFiles > 0) errorLine("%d file(s) that match are the cutter's own files, never cut as logs", ownFiles);
  if (!logValue) {
    errorLine("$LOG is not set, so no other directory was searched");
    return;
  }
  DirEntry logDir;
  if (!statEntry(logValue, logDir))
    errorLine("$LOG is %s, which does not exist", logValue);
  else if (logDir.kind != DirEntry::Directory)
    errorLine("$LOG is %s, which is not a directory", logValue);
  else {
    std::string inLog = logValue;
    if (inLog.empty() || inLog.back() != '/') inLog += '/';
    inLog += pattern;
    tellSearched(pattern, searchedDirectory(startDirectory, inLog));
  }
}
