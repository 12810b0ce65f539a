// The search index: script files the index page loads when a search begins,
// each a list of entries [link, label, text, kind, date] handed to
// snipwell.add: kind is a page prefix ("chat", "board", "room") and date
// "YYYY-MM-DD HH:MM:SS" or empty, for the search's filters. The
// text is what the page shows, as plain text; the page's script normalises
// both it and the words searched for, so that every substring is found,
// Japanese included. Files are cut at entry boundaries, a few MB each, so
// that the browser can show the first results while it reads the rest.
#pragma once
#include <string>

#include "export/text_render.h"
#include "store/out_file.h"

struct SearchIndex {
  std::string dir;
  OutFile file;
  int files = 0;     ///< search-1.js, search-2.js, ...
  long entries = 0;
  std::string tail;  ///< the open entry's fields after its text
  bool failed = false;
  std::string failure;
};

/// `label` and `link` are UTF-8. Returns where the entry's text goes; the
/// text is written through a TextRender with it as `index`.
TextOut beginSearchEntry(SearchIndex& index, const std::string& link, const std::string& label, const char* kind,
                         const std::string& date);
void endSearchEntry(SearchIndex& index);

/// Ends the last file. False when anything was lost; `failure` says what.
bool closeSearchIndex(SearchIndex& index);
