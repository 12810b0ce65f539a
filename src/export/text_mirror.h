// --export text: the collection again, in UTF-8 with LF line ends and UTF-8
// names, for ls, grep -r, less and editors: the capture files, the room
// files, the board directories with their note files and kept copies, and
// each archive's members unpacked under a directory named after the
// archive. Text is as the site shows it, without colours: escape sequences
// dropped, control bytes as their pictures, bytes that are no Shift-JIS as
// U+FFFD.
#pragma once

#include "export/collection.h"
#include "export/export_job.h"

/// Writes the mirror of `collection` into the job's building directory.
/// False on failure (recorded in `job`).
bool writeTextMirror(ExportJob& job, const Collection& collection);

/// A name of the collection (Shift-JIS bytes, one path component) as one
/// UTF-8 component that stays inside its directory: "." and ".." and the
/// empty name become underscores, control bytes their pictures, and a
/// name too long for a directory in UTF-8 is shortened, its extension kept.
/// `undecodable` counts U+FFFD shown.
std::string mirrorName(const SjisTable& table, const std::string& name, long& undecodable);
