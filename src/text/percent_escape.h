// Names written into the cutter's own record files (the ledger, the piece
// index): every byte but letters, digits, bytes from 0x80 and "._-/+,:=@"
// is "%" and two hex digits, so that no name can end a field or a line, or
// mean anything to whatever reads the file.
#pragma once
#include <string>
#include <string_view>

/// Appends `text`, escaped, to `out`.
void appendPercentEscaped(std::string_view text, std::string& out);
/// Writes `text`, escaped, at `out`, which has room for three bytes of
/// each of its bytes; returns the end.
char* putPercentEscaped(std::string_view text, char* out);
std::string percentEscaped(std::string_view text);

/// The bytes `text` stands for. False when a "%" is not followed by two
/// hex digits; `out` then holds what came before it.
bool percentUnescape(std::string_view text, std::string& out);
