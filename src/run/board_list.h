// Reading the format file into the run's BoardSelectionList.
#pragma once
#include <string>

#include "scan/board_selection.h"
#include "scan/failure.h"

struct Store;

/// The format file named after `firstArgument`: up to the first "." of its
/// last path component, then ".fmt" ("SEL.TXT" and "conf.d/SEL" give
/// "SEL.fmt" and "conf.d/SEL.fmt").
std::string formatFileName(const char* firstArgument);

/// Reads the format file named after `firstArgument` into `list`; a last
/// line without its line end is given one. A file that is well-formed UTF-8
/// with a character of three or four bytes is UTF-8: its entries are
/// converted to Shift-JIS, as the headers of logs are. Fails with code 7
/// when it cannot be opened or read, or holds more entries than the list.
Failure loadBoardList(Store& store, BoardSelectionList& list, const char* firstArgument);

/// Says on standard error that the format file of `list` kept none of the
/// board headers a run met, naming the first of them.
void reportNoBoardKept(const BoardSelectionList& list, const BoardsMet& met);
