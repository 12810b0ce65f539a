// The history at the foot of a note's page: its versions newest first,
// each dated, and between each older version and the next newer one the
// lines removed and added, with a few lines around them; each older
// version's whole text folds out below its changes.
#pragma once
#include <string>
#include <vector>

#include "export/note_history.h"
#include "export/site.h"
#include "store/out_file.h"

/// Writes the section for `versions` (the note file first). `labelText`
/// heads each older version's search entry ("ボード SAMPLE.NEWS 012"),
/// `link` is the note's page. Returns the bytes of the older texts shown as
/// U+FFFD.
long writeHistorySection(Site& site, OutFile& page, const std::vector<NoteVersion>& versions,
                         const std::string& link, const std::string& labelText);

/// "書庫 94-5-12.lzh", "控え NEWS.005.1" or "今の版", escaped.
std::string versionNameHtml(const Site& site, const NoteVersion& version);
