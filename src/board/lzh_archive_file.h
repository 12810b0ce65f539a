// Appending a member to the archive on disk and reading it back: the new
// archive is written beside the old one, read back, and only then renamed
// over it, so that at every moment the archive's name holds the old
// archive byte for byte or the new one whole, and a failure at any step
// leaves the old one.
#pragma once
#include <string>

#include "board/lzh_writer.h"

struct Store;

/// Appends `member` to the archive at `path` (resolved; made when
/// missing), reading the new archive back from the disk before it takes
/// the old one's name. None only when it holds every byte the old one held
/// before its end mark and the member after them, decoding to `member`'s
/// bytes. The steps go through `store` (Store::beginReplace),
/// which journals them. On any failure the old archive is under its name,
/// byte for byte (or there is none, as before), and `error` holds
/// errno (0 for a failure of the format or of the read back). No fsync:
/// the seam has none.
LzhWriteError appendToArchiveFile(Store& store, const char* path, const NewLzhMember& member, int& error);

/// As appendToArchiveFile, with the archive's bytes just read by the
/// caller and known whole (empty for none), so that neither is done again.
/// `written` gets the new archive's bytes once it read back.
LzhWriteError appendToReadArchiveFile(Store& store, const char* path, const std::string& old,
                                      const NewLzhMember& member, int& error, std::string& written);
