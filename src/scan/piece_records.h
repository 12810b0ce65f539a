// The pass's records in the piece index (store/piece_index.h): one for
// every piece, made as its first byte is about to go to its file, so that
// the record's offset is where that byte lands.
//
// The index only adds to a cut: a failure of it (it cannot be opened or
// written, or is a symbolic link) is said once on standard error, and the
// run goes on without it, as it does without a ledger.
#pragma once
#include <string_view>

#include "scan/pass_context.h"

/// Records a piece of `kind` that begins with the next byte written to
/// `file`, which is open, or discarded for a kind not cut (no record then).
/// `note`: the file a sent mail was begun in; `to`, `subject`: a sent
/// mail's, as the host's lines gave them.
void recordPiece(PassContext& pass, PieceKind kind, const AppendFile& file, std::string_view note = {},
                 std::string_view to = {}, std::string_view subject = {});

/// The index stream failed on `file` (the index, or what was written to
/// it): says so, closes it, and leaves it alone for the rest of the run.
void giveUpIndex(PieceIndexStream& index, const char* why);
