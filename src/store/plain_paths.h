// Making, renaming and removing by exact path, for a tree this program owns
// whole (the exported site): names are not folded and nothing is cached, as
// they are for the cutter's own files (store.h).
#pragma once

/// Each returns false with errno set when the system refused.
bool makePlainDirectory(const char* path);
bool renamePlain(const char* from, const char* to);
bool removePlainFile(const char* path);
bool removeEmptyDirectory(const char* path);
