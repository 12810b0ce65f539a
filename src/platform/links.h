// Symbolic links that another user may have planted in a shared start
// directory. A file the cutter writes is followed through a link only when
// the link belongs to the user who runs the cut or to root, as the kernel's
// protected_symlinks rule has it for sticky directories; the files that
// keep the run's own books are never followed through one.
#pragma once
#include <string>

/// True when `path` is a symbolic link that may be followed to write
/// through it: its owner is this process's user or root. False, with errno
/// ELOOP, for any other link, and when `path` is no link or cannot be told.
bool mayFollowLink(const char* path);

/// True when `path` is a symbolic link that mayFollowLink refuses.
bool isRefusedLink(const char* path);

/// The first of the relative `path`'s parts, each with the parts before it
/// ("ABC", then "ABC/DEF"), that is a link isRefusedLink refuses: a
/// directory reached through it is another user's choice. Empty when none
/// is (the parts after one that does not exist are not looked at).
std::string refusedLinkOnPath(const std::string& path);
