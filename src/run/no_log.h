// Why a run found no log: the screen's "There are no logfile !" says only
// that, so standard error names what the user can fix.
#pragma once
#include <string>

/// Says on standard error why `pattern` found no log: what it names when
/// that is no regular file, else each directory searched (`searched`, as
/// absolute paths) and, when $LOG was not searched, why (`logValue` is
/// $LOG, null when unset). `ownFiles` counts matches that were the
/// cutter's own files.
void tellNoLog(const char* pattern, const std::string& startDirectory, const char* logValue, int ownFiles);
