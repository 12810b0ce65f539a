// The pixels of a PNG file as a browser's screenshot writes it (8-bit RGB
// or RGBA, not interlaced), for tests that look at what a page showed.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Rows run from the top without padding: in an image 10 wide, the pixel at x 2, y 1 starts at byte
// (1 * 10 + 2) * 3 = 36.
struct PngPixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  ///< three bytes a pixel, row after row

  bool has(int x, int y, uint32_t colour) const {
    const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]) == colour;
  }
  /// How many pixels are exactly `colour` (0xRRGGBB).
  long count(uint32_t colour) const {
    long n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += has(x, y, colour);
    return n;
  }
};

/// False when `bytes` is no PNG of that kind.
inline bool decodePng(const std::string& bytes, PngPixels& out) {
  // Big-endian; the uint8_t casts keep bytes from 0x80 up from being sign-extended.
  auto u32 = [&](size_t at) {
    return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
           uint32_t(uint8_t(bytes[at + 2])) << 8 | uint8_t(bytes[at + 3]);
  };
  if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  std::string packed;
  int channels = 0;
  // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence data at + 8 and
  // the next chunk at + 12 + len.
  for (size_t at = 8; at + 8 <= bytes.size();) {
    uint32_t len = u32(at);
    std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + len > bytes.size()) return false;
    if (type == "IHDR") {
      out.width = int(u32(at + 8));
      out.height = int(u32(at + 12));
      int depth = uint8_t(bytes[at + 16]), colourType = uint8_t(bytes[at + 17]), interlace = uint8_t(bytes[at + 20]);
      if (depth != 8 || interlace != 0 || (colourType != 2 && colourType != 6)) return false;
      channels = colourType == 2 ? 3 : 4;
    } else if (type == "IDAT") {
      // The IDAT chunks together hold one zlib stream, so they are joined before unpacking.
      packed += bytes.substr(at + 8, len);
    }
    at += 12 + len;
  }
  if (!channels) return false;
  size_t stride = size_t(out.width) * channels;
  // A filter byte precedes each row: 2 x 3 RGB pixels unpack to (6 + 1) * 3 = 21 bytes.
  std::vector<uint8_t> raw((stride + 1) * out.height);
  uLongf rawLen = raw.size();
  if (uncompress(raw.data(), &rawLen, reinterpret_cast<const Bytef*>(packed.data()), packed.size()) != Z_OK ||
      rawLen != raw.size())
    return false;
  // The row above the first counts as zeros.
  std::vector<uint8_t> prev(stride, 0), row(stride);
  out.rgb.resize(size_t(out.width) * out.height * 3);
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* in = &raw[y * (stride + 1)];
    int filter = in[0];
    for (size_t i = 0; i < stride; ++i) {
      // The bytes to the left, above and above left, one whole pixel back; left of the image they
      // are 0.
      int a = i >= size_t(channels) ? row[i - channels] : 0, b = prev[i], c = i >= size_t(channels) ? prev[i - channels] : 0;
      int pred = 0;
      if (filter == 1) pred = a;
      else if (filter == 2) pred = b;
      else if (filter == 3) pred = (a + b) / 2;
      else if (filter == 4) {
        // Paeth: the neighbour nearest to a + b - c, ties going to a, then b. For 50, 60, 58 the
        // distances from 52 are 2, 8, 6, so a.
        int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      // The sum wraps modulo 256: 250 + 10 gives 4.
      row[i] = uint8_t(in[1 + i] + pred);
    }
    for (int x = 0; x < out.width; ++x)
      for (int k = 0; k < 3; ++k) out.rgb[(size_t(y) * out.width + x) * 3 + k] = row[size_t(x) * channels + k];
    prev = row;
  }
  return true;
}
