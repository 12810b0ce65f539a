// The current directory and the directories the cutter makes. Paths may be
// of any length; nothing here shortens them.
//
// The current directory is kept here, not in the process: the process stays
// in the start directory, where the archiver must run, and a relative path
// is joined to the current directory when it is used (see resolvePath).
// Entering a board directory for every note then costs no system call.
#pragma once
#include <string>

/// The absolute current directory.
const std::string& currentDirectory();

/// Records the process's directory as the start directory and makes it
/// current. False when the system cannot tell it.
bool recordStartDirectory();
const std::string& startDirectory();
/// currentDirectory() == startDirectory(), without comparing them.
bool atStartDirectory();

/// Makes the start directory current again.
bool enterStartDirectory();

/// Makes `path` (relative to the current directory, or absolute) current,
/// names resolved without case. False when it is no directory that can be
/// entered.
bool changeDirectory(const char* path);

/// mkdir `path`, names resolved without case. False when it was not made
/// (an existing entry of that name included).
bool makeDirectory(const char* path);
