// The pages of one capture file (telegram.log, chat.log, topics.log,
// mail.log, sendmail.log): the file cut into its pieces at the stamps, each
// piece headed by its date, in the file's order, which is the order of the
// logs cut. A page holds one month, and a month of more than about 1 MiB
// goes on over further pages; the kind's own page lists them newest first.
// Text before the first stamp is a piece without a date; a stamp with
// nothing after it (a log without telegrams) is no piece.
#pragma once
#include <string>
#include <vector>

#include "export/collection.h"
#include "export/site.h"
#include "export/stamp_line.h"

struct KindPart {
  std::string page;
  std::string labelHtml;  ///< "1994-05", "1994-05 (2)"
  long month = -1;        ///< year * 12 + month - 1; -1 undated
  long pieces = 0;
};

struct KindSummary {
  bool present = false;
  long pieces = 0;
  long lines = 0;      ///< of the pieces' text; in telegram.log one a telegram
  long indexed = 0;    ///< pieces the piece index told apart (in telegram.log, the telegrams in its pieces)
  long unsplitLines = 0;  ///< lines of the text the index does not cover
  bool dated = false;  ///< first and last hold stamps
  StampTime first, last;
  std::vector<KindPart> parts;  ///< in the file's order, which need not be the dates'
};

/// Writes the pages of `kind`, read from `fileName` in the start directory.
/// False on failure (recorded in `site`).
bool exportKind(Site& site, Kind kind, const std::string& fileName, KindSummary& summary);
