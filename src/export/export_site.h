// snipwell --html DIR: a static site of the collection in the start
// directory, for reading in a browser from the file system. It only reads
// the capture files and writes only DIR, which it replaces as a whole.
#pragma once

struct Store;

/// Writes the site and returns the exit code: 0; 1 when nothing was cut
/// here, DIR then not made; or 2 with a line on standard error saying what
/// went wrong (the old site then stays).
int exportSite(Store& store, const char* dir);
