// Replacing an export's directory as a whole. The export is written into a
// hidden directory beside DIR and takes DIR's place only once complete, so
// a failed export leaves the old one as it was. A directory of a text
// export is a tree of anyone's names, so what an export wrote is told by
// its mark file at the top, which lists every file and directory it made:
// DIR is replaced only when it is missing, empty, or holds nothing but what
// its mark lists; anything of anyone else stops the export before anything
// changes.
#pragma once
#include <string>

/// The mark at the top of every export directory: the format on its first
/// line, then each path the export made, one a line.
inline constexpr char kExportMark[] = ".snipwell-export";

struct ExportDir {
  std::string target;    ///< DIR, absolute
  std::string building;  ///< beside it: ".DIR.new-PID"
  bool targetExists = false;
};

/// Resolves DIR against the start directory and checks that it may be
/// replaced, making nothing. False with `why` set.
bool checkExportDir(const char* dir, const std::string& start, ExportDir& where, std::string& why);

/// Makes the building directory. False with `why` set.
bool beginExportDir(ExportDir& where, std::string& why);

/// Puts the building directory in DIR's place and removes the old export.
/// False with `why` set, DIR then as it was; true with `why` set when the
/// new export is in place but the old one could not be removed whole.
bool swapExportDir(ExportDir& where, std::string& why);

/// Removes the building directory and what was written into it.
void abandonExportDir(ExportDir& where);
