// Whether an LHA archive already holds a member of a given path, read from
// the archive's own headers (levels 0, 1 and 2).
//
// The archiver replaces a member of the same name, so a "no" must be sure:
// anything that is not plainly a whole archive of those levels, down to its
// end mark, is "cannot tell".
#pragma once
#include <cstddef>

enum class LzhMember { Absent, Present, CannotTell };

/// `member` as the archiver was given it ("ABC/DEF.005"); names compare
/// with ASCII letters folded and "/", "\" and 0xFF alike as separators.
LzhMember findLzhMember(const unsigned char* archive, size_t size, const char* member);

/// Calls `visit` with each member's stored path ("ABC/DEF.005", its
/// separators as stored) until it returns false. True when the walk reached
/// the archive's end mark; false when the archive is not plainly whole.
bool walkLzhMembers(const unsigned char* archive, size_t size,
                    bool (*visit)(const char* path, size_t len, void* context), void* context);
