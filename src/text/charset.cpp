// The Shift-JIS decoding table is filled through this one converter; it is
// reset after each character, so that one that fails leaves nothing behind
// for the next.
#include "text/charset.h"

#include <iconv.h>

bool openCp932(Cp932& cp932) {
  iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == iconv_t(-1)) return false;
  cp932.converter = cd;
  return true;
}

void closeCp932(Cp932& cp932) {
  if (cp932.converter) iconv_close(iconv_t(cp932.converter));
  cp932.converter = nullptr;
}

size_t cp932Character(Cp932& cp932, const unsigned char* bytes, size_t len, char* out) {
  iconv_t converter = iconv_t(cp932.converter);
  char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  size_t inLeft = len, outLeft = 4;
  char* o = out;
  size_t r = iconv(converter, &in, &inLeft, &o, &outLeft);
  // A failed call may leave the converter in the middle of a character.
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (r == size_t(-1) || inLeft != 0) return 0;
  return size_t(o - out);
}
