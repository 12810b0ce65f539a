// The mark an --html export leaves in the site it writes. The store looks
// for it so that no board directory is made or entered inside a site,
// which a later export would refuse to replace.
#pragma once
#include <string>

inline constexpr char kSiteMark[] = ".snipwell-site";

/// True when the directory `dir` holds the mark.
bool holdsSiteMark(const std::string& dir);
