// The stamps are what divides a capture file: the pieces are told apart by
// them alone, as the site tells them.
#include "export/capture_pieces.h"

#include <cerrno>

#include "store/store.h"

bool openCapturePieces(ExportJob& job, CapturePieces& p, const std::string& file) {
  p.file = file;
  if (openForRead(*job.store, p.input, (job.start + "/" + file).c_str())) return true;
  exportFailed(job, "cannot read " + file);
  return false;
}

namespace {
bool emptyPiece(CapturePieces& p) {
  p.len = 0;
  p.continues = false;
  p.opensPiece = true;
  p.pendingStamp = false;
  ++p.piece;
  return true;
}
}  // namespace

bool nextPieceLine(CapturePieces& p) {
  StampTime t;
  if (p.heldStamp) {
    p.heldStamp = false;
    p.pendingStamp = true;
    p.stamp = p.held;
  }
  for (int n; (n = readLine(p.input, p.line, sizeof p.line)) > 0;) {
    p.len = size_t(n);
    bool lineStart = p.atLineStart;
    p.atLineStart = p.line[p.len - 1] == '\n';
    if (lineStart && readStampLine(p.line, p.len, t)) {
      if (p.pendingStamp && p.keepEmpty) {
        p.held = t;
        p.heldStamp = true;
        return emptyPiece(p);
      }
      p.pendingStamp = true;
      p.stamped = true;
      p.stamp = t;
      continue;
    }
    p.continues = !lineStart;
    p.opensPiece = p.pendingStamp || p.piece == 0;
    if (p.opensPiece) ++p.piece;
    p.pendingStamp = false;
    return true;
  }
  return p.pendingStamp && p.keepEmpty && emptyPiece(p);
}

bool closeCapturePieces(ExportJob& job, CapturePieces& p) {
  bool failed = p.input.failed;
  int error = p.input.error;
  closeFile(p.input);
  if (!failed) return true;
  errno = error;
  exportFailed(job, "cannot read " + p.file);
  return false;
}
