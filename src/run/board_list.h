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
/// line without its line end is given one. Fails with code 7 when it cannot
/// be opened or read, or holds more entries than the list.
Failure loadBoardList(Store& store, BoardSelectionList& list, const char* firstArgument);
