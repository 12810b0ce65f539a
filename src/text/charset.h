// The system's character conversion (iconv), Shift-JIS as Windows code page
// 932 to UTF-8, one character at a time: enough to build a decoding table.
#pragma once
#include <cstddef>

/// The system's converter, open while the table is built.
struct Cp932 {
  void* converter = nullptr;
};

/// Opens the converter; false when the system has no CP932.
bool openCp932(Cp932& cp932);
void closeCp932(Cp932& cp932);

/// Converts the 1 or 2 bytes of one character into `out` (4 bytes); returns
/// the number of UTF-8 bytes, or 0 when the bytes are no character.
size_t cp932Character(Cp932& cp932, const unsigned char* bytes, size_t len, char* out);
