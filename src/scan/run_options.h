// RunOptions: what the command line asked for. Run control fills it before
// the first log is cut (run/options.h); a pass reads it, read-only, through
// its context. Flags are 0 or 1.
#pragma once
#include <cstdint>

#include "scan/cut_kinds.h"

struct RunOptions {
  int16_t deleteLog = 0;    ///< -d: delete each log once it has been cut
  int16_t noEscape = 0;     ///< -e: logs recorded without escape sequences
  int16_t displayLog = 0;   ///< -r: echo the lines that are cut
  int16_t hideStatus = 0;   ///< -h: notices without colour escapes
  int16_t talkRoom = 0;     ///< -t: cut talk rooms
  uint8_t kinds = kAllCutKinds;  ///< the kinds this pass writes (--only, and what the ledger lacks)
  char handlePrefix[64] = "";  ///< "(" and $HANDLE, set with -t
  int16_t handleLength = 0;    ///< characters of handlePrefix minus one
  /// --archiver PROGRAM: the outside archiver that packs changed notes
  /// (found on PATH); null for the built-in writer.
  const char* archiver = nullptr;
  /// The run as the piece index names it: the ledger's records when it
  /// began (run/run_mark.h).
  uint64_t pieceRun = 0;
};
