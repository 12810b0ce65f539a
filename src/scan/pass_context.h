// The pass context: everything one log pass shares. cutLog builds one for
// each log and hands it to the dispatcher and every capture, which find in
// it the pass's lines and flags (its PassState), what the run asked for,
// the log's entry, the three streams and the board capture's state; the
// pass's outcome goes back up to run control.
#pragma once
#include <cstdint>

#include "board/board_state.h"
#include "store/store.h"
#include "store/text_files.h"
#include "scan/pass_state.h"
#include "scan/piece_counts.h"
#include "scan/run_options.h"

/// The log a pass cuts, as the log search found it.
struct LogEntry {
  const char* path = "";  ///< opens the log; with -d deletes it
  uint16_t date = 0;      ///< DOS date word of its directory entry, for the stamps and the archive
  uint16_t time = 0;      ///< DOS time word
  LogFilter* filter = nullptr;  ///< what its bytes go through as they are read (hash, UTF-8)
};

/// What a pass did with its log.
enum class PassOutcome {
  Cut,         ///< cut, and left where it is (no -d)
  Deleted,     ///< cut, then removed (-d)
  NotRemoved,  ///< cut, but the removal that -d asked for failed
  KeptUncut,   ///< cut as far as a Ctrl-Z, and kept although -d: text follows it
};

/// One log pass: its PassState, what it was given and what it works with.
struct PassContext : PassState {
  const RunOptions& options;  ///< the run's, read-only
  Store& store;               ///< the run's file store
  LogEntry log;
  /// The three streams hold at most one open file each: logStream the log;
  /// captureStream chat.log, topics.log, mail.log or a note file;
  /// sideStream telegram.log or sendmail.log, so that a telegram or a sent
  /// mail can be written while captureStream is open.
  LogReader& logStream;
  AppendFile& captureStream;
  AppendFile& sideStream;
  BoardState board{};
  PassOutcome outcome = PassOutcome::Cut;  ///< set by the end-of-log step
  PieceCounts counts{};                    ///< what this pass cut, for --summary

  PassContext(const RunOptions& runOptions, Store& runStore, const LogEntry& entry, LogReader& log,
              AppendFile& capture, AppendFile& side)
      : PassState{},
        options(runOptions),
        store(runStore),
        log(entry),
        logStream(log),
        captureStream(capture),
        sideStream(side) {}
};
