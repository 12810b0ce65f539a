// Appending the pass's records to the piece index. The index is opened at
// the pass's first record, not followed through a symbolic link, and is
// appended through the store like a capture file, so that the journal
// undoes a stopped run's records with its pieces.
#include "scan/piece_records.h"

#include <cerrno>
#include <cstring>

#include "platform/screen.h"

namespace {
bool openIndex(PassContext& pass) {
  PieceIndexStream& index = pass.index;
  // Like the run's other books, it is never followed through a link.
  if (!openForAppend(pass.store, index.file, kPieceIndexName, true)) {
    giveUpIndex(index, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    return false;
  }
  uint64_t size = 0;
  if (!appendOffset(index.file, size)) {
    giveUpIndex(index, std::strerror(errno));
    return false;
  }
  if (size == 0 && !writeBytes(index.file, kPieceIndexHeading, sizeof kPieceIndexHeading - 1)) {
    giveUpIndex(index, std::strerror(index.file.error));
    return false;
  }
  return true;
}
}  // namespace

void giveUpIndex(PieceIndexStream& index, const char* why) {
  if (isOpen(index.file)) closeFile(index.file);
  index.givenUp = true;
  errorLine("cannot write %s: %s; this run's pieces are cut, but not indexed", kPieceIndexName, why);
}

void recordPiece(PassContext& pass, PieceKind kind, const AppendFile& file, std::string_view note,
                 std::string_view to, std::string_view subject) {
  PieceIndexStream& index = pass.index;
  if (index.givenUp || file.discard || !isOpen(file)) return;
  if (!isOpen(index.file) && !openIndex(pass)) return;
  PieceFields fields{kind, pass.store.names.startRelativeView(file.path), 0, note, to, subject};
  if (!appendOffset(file, fields.offset)) {
    giveUpIndex(index, std::strerror(errno));
    return;
  }
  // Written in place where the index's buffer has the room, as nearly
  // always.
  AppendFile& out = index.file;
  size_t need = pieceRecordRoom(index.head, fields);
  if (!out.failed && out.fill + need <= sizeof out.buffer) {
    out.fill = size_t(putPieceRecord(index.head, fields, out.buffer + out.fill) - out.buffer);
    return;
  }
  index.line.resize(need);
  char* line = index.line.data();
  if (!writeBytes(out, line, size_t(putPieceRecord(index.head, fields, line) - line)))
    giveUpIndex(index, std::strerror(out.error ? out.error : EIO));
}
