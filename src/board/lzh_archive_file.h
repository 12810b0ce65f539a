// Appending a member to the archive on disk: the new archive is written
// beside the old one and renamed over it, so that a failure at any step
// leaves the old archive byte for byte and no file of its own behind.
#pragma once
#include "board/lzh_writer.h"

/// Appends `member` to the archive at `path` (made when missing). The new
/// archive is written to PATH.tmp-PID, closed and renamed over `path`; on
/// any failure the temporary file is removed and `error` holds errno (0
/// for a failure of the format). No fsync: the seam has none. `addedAt`
/// as appendLzhMember sets it.
LzhWriteError appendToArchiveFile(const char* path, const NewLzhMember& member, int& error,
                                  size_t* addedAt = nullptr);
