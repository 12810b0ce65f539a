// The fuzz target of the screen converter: every byte a log holds may pass
// through it on a UTF-8 terminal. Checks, for any bytes cut into any pieces:
// the output of each call fits the room the header promises (the buffers
// here are exactly that big, so AddressSanitizer sees one byte more), and
// the pieces give the same output as the whole text at once.
//
// Input: byte 0 seeds where the text is cut; the rest is the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "text/utf8_screen.h"

namespace {
std::string convert(const uint8_t* text, size_t size, unsigned cuts) {
  Utf8Screen screen;
  if (!openUtf8Screen(screen)) std::abort();
  std::string out;
  size_t pos = 0;
  while (pos < size) {
    size_t piece = cuts == 0 ? size - pos : 1 + (cuts * 2654435761u + pos) % 37;
    if (piece > size - pos) piece = size - pos;
    std::unique_ptr<char[]> buffer(new char[utf8Room(piece)]);
    size_t n = toUtf8(screen, reinterpret_cast<const char*>(text + pos), piece, buffer.get());
    if (n > utf8Room(piece)) std::abort();
    out.append(buffer.get(), n);
    pos += piece;
  }
  std::unique_ptr<char[]> tail(new char[utf8Room(0)]);
  size_t n = endUtf8(screen, tail.get());
  if (n > utf8Room(0)) std::abort();
  out.append(tail.get(), n);
  closeUtf8Screen(screen);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string whole = convert(data + 1, size - 1, 0);
  std::string pieces = convert(data + 1, size - 1, data[0] + 1u);
  if (whole != pieces) {
    std::fprintf(stderr, "snipwell_fuzz_screen: pieces convert differently from the whole text\n");
    __builtin_trap();
  }
  return 0;
}
