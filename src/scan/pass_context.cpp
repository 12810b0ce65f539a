// The pass context is built once per log; the stamp every piece of the log
// is headed with is formatted here, once, rather than for every piece.
#include "scan/pass_context.h"

#include <cstring>
#include <utility>

PassContext::PassContext(const RunOptions& runOptions, const BoardSelectionList& boardList, Store& runStore,
                         const LogEntry& entry, PassStreams& streams)
    : PassState{},
      options(runOptions),
      boards(boardList),
      store(runStore),
      log(entry),
      logStream(streams.log),
      captureStream(streams.capture),
      sideStream(streams.side),
      roomStream(streams.room) {
  formatCaptureStamp(stamp, entry.date, entry.time);
  stampLength = std::strlen(stamp);
}

PieceEnd failPass(PassContext& pass, Failure failure) {
  pass.failure = std::move(failure);
  pass.outcome = PassOutcome::Failed;
  return PieceEnd::Failed;
}
