// The run's options: read from the command line before the first log is
// cut, then handed to every pass.
#pragma once
#include "scan/run_options.h"

extern RunOptions runOptions;

/// Applies the letters of one option argument ("-dr"); the first byte, the
/// marker, is passed over. Ends the run with code 5 on a wrong letter.
void setOptions(const char* argument);
