// Replacing an export's directory as a whole: the site of --html and the
// formats of --export. The new export is written into a hidden directory
// beside DIR (".DIR.new-PID") and takes DIR's place only once complete, so
// a failed export leaves the old one as it was. Only a directory that is
// missing, empty, or holds nothing but what an export wrote is replaced:
// anything of anyone else stops the export before anything changes. What
// a stopped export left beside DIR is removed by the next, as far as an
// export wrote it.
#pragma once
#include <string>

/// The mark at the top of every --export directory: the format on its
/// first line, then each path the export made, one a line.
inline constexpr char kExportMark[] = ".snipwell-export";

/// How an export's own files are told from anyone else's.
enum class DirOwner {
  Site,    ///< the site's mark, pages, stylesheet and scripts, all in its top directory
  Marked,  ///< a tree of any names, each listed in the export's mark
};

struct ReplacedDir {
  DirOwner owner = DirOwner::Site;
  const char* noun = "site";  ///< what the messages call it
  std::string target;         ///< DIR, absolute
  std::string building;       ///< beside it: ".DIR.new-PID"
  bool targetExists = false;
};

/// Resolves DIR against the start directory and checks that it may be
/// replaced, making nothing. False with `why` set.
bool checkReplacedDir(const char* dir, const std::string& start, ReplacedDir& where, std::string& why);

/// Removes what stopped exports left beside DIR, then makes the building
/// directory. False with `why` set.
bool beginReplacedDir(ReplacedDir& where, std::string& why);

/// Puts the building directory in DIR's place and removes the old export.
/// False with `why` set, DIR then as it was; true with `why` set when the
/// new export is in place but the old one could not be removed whole.
bool swapReplacedDir(ReplacedDir& where, std::string& why);

/// Removes the building directory and what was written into it.
void abandonReplacedDir(ReplacedDir& where);
