// What the lines of a piece say about it, read from their Shift-JIS bytes
// as the host wrote them: the handles it names and the host's own dates
// ("94/05/13 23:10"), for the mail headers and the JSON records.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "export/stamp_line.h"

/// The handle that begins at `at`: the bytes up to a blank, "]", ")" or the
/// line end; empty when there is none or it is longer than a handle.
std::string handleAt(const char* line, size_t len, size_t at);

/// The handle a line of `kind` names, or empty: "[JIRO] ..." in a chat or
/// a room ("(KENJI) ..." too), "Sender : HANAKO ..." in mail, the sender
/// or addressee of a telegram record, the writer on a note's "Note" line.
enum class LineKind { Telegram, Chat, Mail, Room, Note, None };
std::string handleOfLine(LineKind kind, const char* line, size_t len);

/// Adds `handle` to `handles` unless it is there or empty.
void addHandle(std::vector<std::string>& handles, const std::string& handle);

/// Reads a host date "yy/mm/dd hh:mm" beginning at or after `at` (blanks
/// passed over); years before 80 are of the 2000s. False when there is none.
bool hostDateAt(const char* line, size_t len, size_t at, StampTime& time);

/// The host's date of a piece's line: the "Date   :" line of a mail, the
/// time of a telegram received, the date on a note's "Note" line.
bool hostDateOfLine(LineKind kind, const char* line, size_t len, StampTime& time);

