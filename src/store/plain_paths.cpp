// Making, renaming and removing by exact path, for the exported site.
#include "store/plain_paths.h"

#include "platform/os_calls.h"

bool makePlainDirectory(const char* path) { return os::mkdir(path) == 0; }

bool renamePlain(const char* from, const char* to) { return os::rename(from, to) == 0; }

bool removePlainFile(const char* path) { return os::remove(path) == 0; }

bool removeEmptyDirectory(const char* path) { return os::rmdir(path) == 0; }
