// The pass context is built once per log; the stamp every piece of the log
// is headed with is formatted here, once, rather than for every piece.
#include "scan/pass_context.h"

#include <cstring>
#include <utility>

#include "platform/dos_time.h"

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
      roomStream(streams.room),
      index(streams.index) {
  formatCaptureStamp(stamp, entry.date, entry.time);
  stampLength = std::strlen(stamp);
  makePieceRecordHead(runOptions.pieceRun, dosStampText(entry.date, entry.time), index.head);
}

PieceEnd failPass(PassContext& pass, Failure failure) {
  pass.failure = std::move(failure);
  pass.outcome = PassOutcome::Failed;
  return PieceEnd::Failed;
}
