// Removing and renaming files by name, names resolved without case.
#pragma once

/// False when the file was not removed.
bool removeFile(const char* path);

/// False when it was not renamed. Never replaces an existing `to`.
bool renameFile(const char* from, const char* to);

/// True when an entry of that name (without case) exists.
bool fileExists(const char* path);
