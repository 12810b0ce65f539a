// The current directory and the directories the cutter makes. Paths may be
// of any length; nothing here shortens them.
#pragma once
#include <string>

/// The absolute current directory, as this process last set or found it.
const std::string& currentDirectory();

/// Records the current directory as the start directory. False when the
/// system cannot tell it.
bool recordStartDirectory();
const std::string& startDirectory();

/// Makes the start directory current again. False on failure.
bool enterStartDirectory();

/// chdir to `path` (relative or absolute), names resolved without case.
bool changeDirectory(const char* path);

/// mkdir `path`, names resolved without case. False when it was not made
/// (an existing entry of that name included).
bool makeDirectory(const char* path);
