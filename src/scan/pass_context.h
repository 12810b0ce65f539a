// The pass context: everything one log pass shares. cutLog builds one for
// each log and hands it to the dispatcher and every capture, which find in
// it the pass's lines (its PassState), what the run asked for, the log's
// entry and stamp, and the pass's streams; the pass's outcome, or its
// failure, goes back up to run control.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "scan/board_selection.h"
#include "scan/failure.h"
#include "scan/pass_state.h"
#include "scan/piece_end.h"
#include "scan/piece_counts.h"
#include "scan/run_options.h"
#include "store/piece_index.h"
#include "store/store.h"
#include "store/text_files.h"
#include "text/stamp.h"

/// The log a pass cuts, as the log search found it.
struct LogEntry {
  const char* path = "";  ///< opens the log; with -d deletes it
  uint16_t date = 0;      ///< DOS date word of its directory entry, for the stamps and the archive
  uint16_t time = 0;      ///< DOS time word
  LogFilter* filter = nullptr;  ///< what its bytes go through as they are read (hash, UTF-8)
  uint64_t from = 0;  ///< cut from the first line that begins here: where a grown log's last cut ended
};

/// What a pass did with its log.
enum class PassOutcome {
  Cut,         ///< cut, and left where it is (no -d)
  Deleted,     ///< cut, then removed (-d)
  NotRemoved,  ///< cut, but the removal that -d asked for failed
  KeptUncut,   ///< cut as far as a Ctrl-Z, and kept although -d: text follows it
  KeptChanged, ///< cut, and kept although -d: it grew or changed while it was cut
  Failed,      ///< the run ends: the pass's failure says why
};

/// The piece index (store/piece_index.h) as the passes of a run append to
/// it: opened at a pass's first record and closed with the pass's files.
/// It never stops a cut: once it fails, that is said and the run goes on
/// without it.
struct PieceIndexStream {
  AppendFile file;
  bool givenUp = false;  ///< it failed in this run: said once, and left alone
  PieceRecordHead head;  ///< the run and the pass's log's date, made once a pass
  std::string line;      ///< a record too long for the room on the stack, reused
};

/// The streams of a pass, each holding at most one open file: `log` the
/// log; `capture` chat.log, topics.log, mail.log or a note file; `side`
/// telegram.log or sendmail.log, so that a telegram or a sent mail can be
/// written while `capture` is open; `room` a talk room's file. Owned by the
/// run, which lends them to each pass, and left closed by every pass.
struct PassStreams {
  LogReader log;
  AppendFile capture, side, room;
  PieceIndexStream index;
};

/// One log pass: its PassState, what it was given and what it works with.
struct PassContext : PassState {
  const RunOptions& options;         ///< the run's, read-only
  const BoardSelectionList& boards;  ///< the boards to cut; all when empty
  Store& store;                      ///< the run's file store
  LogEntry log;
  LogReader& logStream;
  AppendFile& captureStream;
  AppendFile& sideStream;
  AppendFile& roomStream;
  /// The run's index; its head holds the run and this log's date.
  PieceIndexStream& index;
  char stamp[kStampSize];  ///< the CaptureStamp of the log, which heads every piece
  size_t stampLength = 0;
  PassOutcome outcome = PassOutcome::Cut;  ///< set by the end-of-log step
  Failure failure;                         ///< what ended the run, when something did
  PieceCounts counts{};                    ///< what this pass cut, for --summary
  BoardsMet boardsMet{};                   ///< the board headers this pass met, with a list loaded
  /// While set, what the pass shows (notices, -r echoes) is added here
  /// instead of going to the screen: a piece cut before the screen lines
  /// that come ahead of it are known.
  std::string* heldScreen = nullptr;

  PassContext(const RunOptions& runOptions, const BoardSelectionList& boardList, Store& runStore,
              const LogEntry& entry, PassStreams& streams);
};

/// Records `failure` as what ended the pass; Failed, for the capture to
/// return.
PieceEnd failPass(PassContext& pass, Failure failure);
