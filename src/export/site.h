// The export under way: where the site is being built, the search index
// being written, and the first failure, which ends the export with the old
// site left as it was.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "export/calendar.h"
#include "export/mail_threads.h"
#include "export/new_marks.h"
#include "export/search_index.h"
#include "export/since_last.h"
#include "export/sjis_decode.h"
#include "store/out_file.h"

struct Store;

struct Site {
  Store* store = nullptr;  ///< reads the collection's files
  SjisTable sjis;          ///< decodes what they hold
  std::string start;     ///< the start directory, read from
  std::string building;  ///< the directory the new site is written into
  SearchIndex search;
  Calendar calendar;     ///< the dated pieces, for the calendar and the day pages
  std::vector<int32_t> days;  ///< that have a day page, ascending (gatherDays)
  MailIndex mails;       ///< the received mails' headers, for reading them by thread
  SinceLast since;       ///< what the last export saw
  PieceIndex index;      ///< the piece index, where the collection has one
  NewMarks news;         ///< what is marked new
  std::map<std::string, uint64_t> sizes;  ///< of the note and room files now, for the next export
  long undecodable = 0;  ///< bytes shown as U+FFFD, in every file
  std::string failure;   ///< the first thing that went wrong, for the user
};

/// Creates `name` in the site; on failure records it and returns false.
bool openSiteFile(Site& site, OutFile& file, const std::string& name);

/// Closes a site file; on failure records it and returns false.
bool closeSiteFile(Site& site, OutFile& file);

/// Records that `what` failed with errno.
void siteFailed(Site& site, const std::string& what);

/// Counts bytes that did not decode in one capture or note file, with a
/// line on standard error naming it.
void reportUndecodable(Site& site, const std::string& file, long bytes);
