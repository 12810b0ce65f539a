// The site's one stylesheet and one script, and the mark that tells a later
// export that the directory is a site it may replace.
#pragma once
#include "export/site.h"
#include "store/site_mark.h"

/// Writes style.css, site.js and the mark; false on failure (recorded).
bool writeAssets(Site& site);
