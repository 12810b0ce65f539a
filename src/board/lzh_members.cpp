// Walking an LHA archive header by header. Each member begins with a base
// header of 21 common bytes (size, method "-xxx-", packed size, original
// size, time, attribute, level), then:
//   level 0: name length, name (its directory separated by "\"), CRC of the
//            data; the packed data follows the base header.
//   level 1: as level 0, then an OS byte and the size of the first extended
//            header; the extended headers count in the packed size.
//   level 2: the first two bytes are the whole header's size, extended
//            headers included; the name is in extended header 0x01.
// An extended header is a type byte, its body and the size of the next one;
// type 0x02 holds the directory with 0xFF between its parts and type 0x00
// a CRC-16 of the whole header. Every size is checked against the bytes
// there are before it is used.
#include "board/lzh_members.h"

#include <cstdint>
#include <string>

#include "text/ascii.h"

namespace {
constexpr size_t kCommonBytes = 21;
constexpr size_t kLevel2BaseBytes = 26;
constexpr size_t kExtendedMinBytes = 3;  // type and the next size
constexpr unsigned char kHeaderCrc = 0x00, kFileName = 0x01, kDirectory = 0x02;

unsigned readU16(const unsigned char* p) { return p[0] | unsigned(p[1]) << 8; }
uint32_t readU32(const unsigned char* p) { return readU16(p) | uint32_t(readU16(p + 2)) << 16; }

// CRC-16 (polynomial 0xA001, as LHA uses it), the bytes at `skip` and
// `skip` + 1 taken as zero: that is where the header keeps its own CRC.
unsigned headerCrc(const unsigned char* p, size_t size, size_t skip) {
  unsigned crc = 0;
  for (size_t i = 0; i < size; ++i) {
    crc ^= (i == skip || i == skip + 1) ? 0 : p[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

bool checksumHolds(const unsigned char* header, size_t total) {
  unsigned sum = 0;
  for (size_t i = 2; i < total; ++i) sum += header[i];
  return (sum & 0xff) == header[1];
}

/// What the headers of one member tell.
struct MemberHeader {
  std::string directory;
  std::string name;
  bool hasCrc = false;
  size_t crcAt = 0;  ///< offset of the CRC from the header's start
};

// Reads the chain of extended headers that begins at `at` with `size`, all
// of it before `end`; false when a size does not fit. `used` is how many
// bytes the chain took.
bool readExtended(const unsigned char* header, size_t at, size_t size, size_t end, MemberHeader& out,
                  size_t& used) {
  size_t start = at;
  while (size != 0) {
    if (size < kExtendedMinBytes || size > end - at) return false;
    const unsigned char* ext = header + at;
    const char* body = reinterpret_cast<const char*>(ext + 1);
    size_t bodySize = size - kExtendedMinBytes;
    if (ext[0] == kHeaderCrc) {
      if (bodySize < 2) return false;
      out.hasCrc = true;
      out.crcAt = at + 1;
    } else if (ext[0] == kFileName) {
      out.name.assign(body, bodySize);
    } else if (ext[0] == kDirectory) {
      out.directory.assign(body, bodySize);
    }
    at += size;
    size = readU16(ext + size - 2);
  }
  used = at - start;
  return true;
}

unsigned char foldedName(unsigned char c) {
  if (c == '\\' || c == 0xff) return '/';
  return static_cast<unsigned char>(upperAscii(char(c)));
}

bool isSeparator(char c) { return foldedName(static_cast<unsigned char>(c)) == '/'; }

bool samePath(const std::string& stored, const char* member) {
  size_t i = 0;
  for (; i < stored.size(); ++i)
    if (member[i] == '\0' || foldedName(stored[i]) != foldedName(member[i])) return false;
  return member[i] == '\0';
}

std::string storedPath(const MemberHeader& header) {
  std::string path = header.directory;
  if (!path.empty() && !isSeparator(path.back())) path += '/';
  return path + header.name;
}
}  // namespace

bool walkLzhMembers(const unsigned char* archive, size_t size,
                    bool (*visit)(const char* path, size_t len, void* context), void* context) {
  size_t pos = 0;
  for (;;) {
    if (pos >= size) return false;  // no end mark: cut short
    const unsigned char* h = archive + pos;
    size_t left = size - pos;
    // The end mark must be the last byte: a level 2 header of 256 bytes
    // also begins with a 0.
    if (h[0] == 0) return left == 1;
    if (left < kCommonBytes || h[2] != '-' || h[6] != '-') return false;
    size_t packed = readU32(h + 7);
    unsigned level = h[20];

    MemberHeader header;
    size_t headerSize = 0;  // bytes from the member's start to its data
    if (level == 0 || level == 1) {
      if (left <= kCommonBytes) return false;  // no room for the name length
      size_t base = size_t(h[0]) + 2;
      size_t nameSize = h[21];
      size_t fixed = 22 + nameSize + 2 + (level == 1 ? 3 : 0);  // name, data CRC, OS byte, next size
      if (base > left || fixed > base || !checksumHolds(h, base)) return false;
      header.name.assign(reinterpret_cast<const char*>(h + 22), nameSize);
      size_t extended = 0;
      if (level == 1) {
        // The extended headers lie within the packed size.
        size_t end = packed < left - base ? base + packed : left;
        if (!readExtended(h, base, readU16(h + base - 2), end, header, extended)) return false;
        packed -= extended;
      }
      headerSize = base + extended;
    } else if (level == 2) {
      headerSize = readU16(h);
      if (headerSize < kLevel2BaseBytes || headerSize > left) return false;
      size_t used = 0;
      if (!readExtended(h, kLevel2BaseBytes, readU16(h + 24), headerSize, header, used))
        return false;
      if (!header.hasCrc) return false;
    } else {
      return false;
    }
    if (header.hasCrc && headerCrc(h, headerSize, header.crcAt) != readU16(h + header.crcAt))
      return false;
    if (packed > left - headerSize) return false;

    std::string path = storedPath(header);
    if (!visit(path.data(), path.size(), context)) return true;
    pos += headerSize + packed;
  }
}

LzhMember findLzhMember(const unsigned char* archive, size_t size, const char* member) {
  struct Search {
    const char* member;
    bool found = false;
  } search{member};
  auto visit = [](const char* path, size_t len, void* context) {
    Search& s = *static_cast<Search*>(context);
    s.found = samePath(std::string(path, len), s.member);
    return !s.found;
  };
  bool whole = walkLzhMembers(archive, size, visit, &search);
  if (search.found) return LzhMember::Present;
  return whole ? LzhMember::Absent : LzhMember::CannotTell;
}
