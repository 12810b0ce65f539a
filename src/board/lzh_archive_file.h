// Appending a member to the archive on disk and reading it back: the new
// archive is written beside the old one and renamed over it, so that at
// every moment the archive's name holds the old archive byte for byte or
// the new one whole, and a failure at any step puts the old one back.
#pragma once
#include "board/lzh_writer.h"

struct Store;

/// Appends `member` to the archive at `path` (resolved; made when
/// missing), then reads the archive back from the disk. None only when it
/// holds every byte it held before and the member after them, decoding
/// to `member`'s bytes. The steps go through `store` (Store::beginReplace),
/// which journals them. On any failure the old archive is back under its
/// name, byte for byte (or there is none, as before), and `error` holds
/// errno (0 for a failure of the format or of the read back). No fsync:
/// the seam has none.
LzhWriteError appendToArchiveFile(Store& store, const char* path, const NewLzhMember& member, int& error);
