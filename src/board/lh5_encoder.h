// The -lh5- method of LHA archives: LZSS over an 8 KiB window (matches of 3
// to 256 bytes), its literals, lengths and distances coded in blocks, each
// with static Huffman codes of its own, as MS-DOS archivers wrote it.
#pragma once
#include <cstddef>
#include <string>

/// The -lh5- stream of `size` bytes (empty for none), to be stored as a
/// member's packed data.
std::string compressLh5(const unsigned char* bytes, size_t size);
