// An export in another format (--export FORMAT DIR) under way: what it
// reads, where it writes, and the first failure, which ends it with the
// old DIR left as it was.
#pragma once
#include <string>

#include "export/piece_index_reader.h"
#include "export/sjis_decode.h"
#include "store/out_file.h"

struct Store;

struct ExportJob {
  Store* store = nullptr;  ///< reads the collection's files
  SjisTable sjis;          ///< decodes what they hold
  PieceIndex index;        ///< the piece index, loaded when the format reads pieces
  std::string start;       ///< the start directory, read from
  std::string building;    ///< the directory the export is written into
  std::string handle;      ///< the user's handle ($HANDLE), or empty
  long undecodable = 0;    ///< bytes shown as U+FFFD, in every file
  std::string failure;     ///< the first thing that went wrong, for the user
  OutFile mark;            ///< the export's mark (replaced_dir.h), listing what it made
};

/// Opens the mark with the format's name; on failure records it.
bool beginExportMark(ExportJob& job, const char* format);

/// Records that `what` failed with errno; only the first failure is kept.
void exportFailed(ExportJob& job, const std::string& what);

/// Creates `rel` below the building directory and lists it in the mark;
/// on failure records it, but leaves it unrecorded when it exists (errno
/// EEXIST), so that the caller may choose another name.
bool openExportFile(ExportJob& job, OutFile& file, const std::string& rel);

/// As openExportFile, for a directory.
bool makeExportDir(ExportJob& job, const std::string& rel);

/// Closes an export file; on failure records it.
bool closeExportFile(ExportJob& job, OutFile& file);

/// Counts bytes of `file` that did not decode, with a line on standard
/// error naming it.
void countUndecodable(ExportJob& job, const std::string& file, long bytes);
