// ASCII letters and digits as the host's texts, option letters and DOS names
// use them: a byte outside ASCII is never a letter or a digit, whatever the
// locale says.
#pragma once

/// "a" to "z" as "A" to "Z"; every other byte as it is.
inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

/// "0" to "9".
inline bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
