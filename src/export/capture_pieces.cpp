// The stamps divide a capture file as the site tells its pieces apart; the
// index's marks divide it further only where the file, as read, agrees
// with them, since the user may have edited either.
#include "export/capture_pieces.h"

#include <cerrno>

#include "store/store.h"

unsigned pieceKindsOf(Kind kind) {
  switch (kind) {
    case Telegrams: return pieceKindBit(PieceKind::Stamp) | pieceKindBit(PieceKind::Telegram);
    case Chats: return pieceKindBit(PieceKind::Chat);
    case Topics: return pieceKindBit(PieceKind::Topic);
    case Mails: return pieceKindBit(PieceKind::Mail);
    case SentMails: return pieceKindBit(PieceKind::SentMail);
    default: return 0;
  }
}

bool openPieces(Store& store, const std::string& start, CapturePieces& p, const std::string& file,
                const PieceIndex* index, unsigned kinds) {
  p.file = file;
  p.len = 0;
  p.lineOffset = 0;
  p.continues = p.opensPiece = p.stamped = p.marked = false;
  p.piece = 0;
  p.index = index;
  p.kinds = kinds;
  p.marks = index && kinds ? marksOf(*index, file) : nullptr;
  p.nextMark = 0;
  p.pendingStamp = p.heldStamp = false;
  p.pendingMark = p.heldMark = nullptr;
  p.atLineStart = true;
  return openForRead(store, p.input, (start + "/" + file).c_str());
}

bool openCapturePieces(ExportJob& job, CapturePieces& p, const std::string& file, unsigned kinds) {
  if (openPieces(*job.store, job.start, p, file, &job.index, kinds)) return true;
  exportFailed(job, "cannot read " + file);
  return false;
}

namespace {
// The mark of the line that begins at `at`, if one is there; marks before
// it lie inside a line or were of no line read, and are passed over.
const PieceMark* markAt(CapturePieces& p, uint64_t at) {
  if (!p.marks) return nullptr;
  const std::vector<PieceMark>& marks = *p.marks;
  while (p.nextMark < marks.size() && marks[p.nextMark].offset < at) ++p.nextMark;
  while (p.nextMark < marks.size() && marks[p.nextMark].offset == at) {
    const PieceMark& m = marks[p.nextMark++];
    if (p.kinds & pieceKindBit(m.kind)) return &m;
  }
  return nullptr;
}

void beginPiece(CapturePieces& p, const PieceMark* mark) {
  ++p.piece;
  p.marked = mark != nullptr;
  p.mark = mark ? markFields(*p.index, *mark) : PieceMarkFields{};
}

bool emptyPiece(CapturePieces& p) {
  p.len = 0;
  p.continues = false;
  p.opensPiece = true;
  beginPiece(p, p.pendingMark);
  p.pendingStamp = false;
  p.pendingMark = nullptr;
  return true;
}
}  // namespace

bool nextPieceLine(CapturePieces& p) {
  StampTime t;
  if (p.heldStamp) {
    p.heldStamp = false;
    p.pendingStamp = true;
    p.stamp = p.held;
    p.pendingMark = p.heldMark;
  }
  for (;;) {
    uint64_t at = readOffset(p.input);
    int n = readLine(p.input, p.line, sizeof p.line);
    if (n <= 0) break;
    p.len = size_t(n);
    bool lineStart = p.atLineStart;
    p.atLineStart = p.line[p.len - 1] == '\n';
    const PieceMark* mark = lineStart ? markAt(p, at) : nullptr;
    if (lineStart && p.stamps && readStampLine(p.line, p.len, t)) {
      if (mark && !stampedPieceKind(mark->kind)) mark = nullptr;
      if (p.pendingStamp && p.keepEmpty) {
        p.held = t;
        p.heldMark = mark;
        p.heldStamp = true;
        return emptyPiece(p);
      }
      p.pendingStamp = true;
      p.pendingMark = mark;
      p.stamped = true;
      p.stamp = t;
      continue;
    }
    if (mark && stampedPieceKind(mark->kind)) mark = nullptr;
    p.lineOffset = at;
    p.continues = !lineStart;
    p.opensPiece = p.pendingStamp || p.piece == 0 || mark != nullptr;
    // A telegram's mark on the line after its log's stamp outranks the stamp's.
    if (p.opensPiece) beginPiece(p, mark ? mark : p.pendingMark);
    p.pendingStamp = false;
    p.pendingMark = nullptr;
    return true;
  }
  return p.pendingStamp && p.keepEmpty && emptyPiece(p);
}

bool closePieces(CapturePieces& p) {
  bool failed = p.input.failed;
  int error = p.input.error;
  closeFile(p.input);
  errno = error;
  return !failed;
}

bool closeCapturePieces(ExportJob& job, CapturePieces& p) {
  if (closePieces(p)) return true;
  exportFailed(job, "cannot read " + p.file);
  return false;
}
