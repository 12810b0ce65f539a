// snipwell --export FORMAT DIR: the collection of the start directory in a
// form other tools read: "text" (text_mirror.h), "mbox" (mbox_export.h) or
// "jsonl" (jsonl_export.h). It only reads the collection and writes only
// DIR, which it replaces as a whole (replaced_dir.h).
#pragma once

struct Store;

/// True when `format` is one of the formats.
bool isExportFormat(const char* format);

/// Writes the export and returns the exit code: 0; 1 when nothing was cut
/// in the start directory (DIR is then not made); 2 with a line on
/// standard error saying what went wrong (the old DIR then stays).
/// `handle` is the user's handle, for the mail headers, or empty.
int exportFormat(Store& store, const char* format, const char* dir, const char* handle);
