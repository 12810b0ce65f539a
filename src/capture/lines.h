// Line shapes that several captures test, and how they keep them. A line
// is a NUL-terminated piece of at most 255 bytes; a byte past its end never
// matches, whatever an earlier, longer line left in the buffer.
#pragma once
#include <cstring>

#include "scan/streams.h"

/// The line's first bytes are the text `prefix`, which holds no NUL. `line`
/// is a whole line buffer of 256 bytes: a shorter line's NUL never matches,
/// so a comparison of the prefix's length, which the compiler unrolls, reads
/// only the buffer.
template <size_t N>
inline bool startsWith(const char* line, const char (&prefix)[N]) {
  static_assert(N > 1 && N - 1 <= 255);
  return std::memcmp(line, prefix, N - 1) == 0;
}

/// First byte ESC and third byte `third`, such as the attribute reset ESC [ m.
inline bool escapeWith(const char* line, char third) {
  return line[0] == '\x1b' && line[1] != '\0' && line[2] == third;
}

/// First byte "<" and third byte ">", the shape of the host's menu lines.
inline bool menuShape(const char* line) { return line[0] == '<' && line[1] != '\0' && line[2] == '>'; }

/// The piece of `length` bytes holds its line's end: the next piece begins
/// a line of its own.
inline bool endsLine(const char* line, size_t length) { return length > 0 && line[length - 1] == '\n'; }

/// Keeps a line of `length` bytes that begins with an attribute reset
/// (escapeWith 'm'): the host often sends the reset in front of a message,
/// so the text after the three bytes is the line; one that holds nothing
/// else is an empty line.
/// What is kept of such a line: the text after the three bytes, into
/// `text` and `rest`. False when it holds nothing else: "\n" is kept then.
inline bool textAfterReset(const char* line, size_t length, const char*& text, size_t& rest) {
  text = line + 3;
  rest = length - 3;
  if (rest == 0 || (rest == 1 && text[0] == '\n')) {
    text = "\n";
    rest = 1;
    return false;
  }
  return true;
}

inline bool keepAfterReset(PassContext& pass, AppendFile& stream, const char* line, size_t length,
                           const char* echoPrefix = "") {
  const char* text;
  size_t rest;
  if (!textAfterReset(line, length, text, rest)) return put(pass, stream, "\n");
  return keepLine(pass, stream, text, rest, echoPrefix);
}
