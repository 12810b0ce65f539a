// Replacing a site as a whole. The new site is written into a hidden
// directory beside DIR and takes DIR's place only once it is complete, so a
// failed export leaves the old site as it was. Only a directory that is
// missing, empty, or holds nothing but what an export writes is replaced:
// files of anyone else in DIR stop the export before anything is changed.
#pragma once
#include <string>

struct SiteDir {
  std::string target;    ///< DIR, absolute
  std::string building;  ///< beside it: ".DIR.new-PID"
  bool targetExists = false;
};

/// Checks DIR and makes the building directory. False with `why` set.
bool prepareSiteDir(const char* dir, const std::string& start, SiteDir& site, std::string& why);

/// Puts the building directory in DIR's place and removes the old site.
/// False with `why` set, DIR then as it was; true with `why` set when the
/// new site is in place but the old one could not be removed.
bool swapSiteDir(SiteDir& site, std::string& why);

/// Removes the building directory and what was written into it.
void abandonSiteDir(SiteDir& site);
