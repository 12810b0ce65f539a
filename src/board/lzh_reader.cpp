// The archive is handed to liblhasa as a stream over the bytes in memory,
// so that the file itself is read through the platform seam like every
// other file. liblhasa answers "no more members" and "a damaged header"
// alike, and reads ahead, so wholeness is judged here: the members' header
// and packed sizes must lead from the first byte to the end mark, the last
// byte, and (when decoded) each member must give its stored size and CRC.
//
// The stored name is taken from the header's own bytes (liblhasa keeps
// them), because liblhasa's name has "/" for separators and MS-DOS names
// folded to lower case.
#include "board/lzh_reader.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "board/lzh_crc.h"
#include "text/sjis.h"
#include "platform/os_calls.h"

extern "C" {
#include <lhasa.h>
}

namespace {
struct MemoryStream {
  const unsigned char* bytes;
  size_t size;
  size_t at = 0;
};

int streamRead(void* handle, void* buf, size_t len) {
  MemoryStream& s = *static_cast<MemoryStream*>(handle);
  size_t n = std::min(len, s.size - s.at);
  if (n) std::memcpy(buf, s.bytes + s.at, n);
  s.at += n;
  return int(n);
}

int streamSkip(void* handle, size_t len) {
  MemoryStream& s = *static_cast<MemoryStream*>(handle);
  if (len > s.size - s.at) return 0;
  s.at += len;
  return 1;
}

void streamClose(void*) {}

LHAInputStreamType kStreamType = {streamRead, streamSkip, streamClose};

unsigned readU16(const uint8_t* p) { return p[0] | unsigned(p[1]) << 8; }
uint32_t readU32(const uint8_t* p) { return readU16(p) | uint32_t(readU16(p + 2)) << 16; }

// Walks the extended headers of a header liblhasa already read, for the
// file name (0x01) and directory (0x02). Level 3 sizes are 4 bytes.
void extendedNames(const uint8_t* raw, size_t len, size_t at, size_t sizeBytes, std::string& file,
                   std::string& directory) {
  auto sizeAt = [&](size_t p) { return sizeBytes == 4 ? readU32(raw + p) : readU16(raw + p); };
  if (at + sizeBytes > len) return;
  size_t size = sizeAt(at);
  at += sizeBytes;
  while (size >= 1 + sizeBytes && size <= len - at) {
    const char* body = reinterpret_cast<const char*>(raw + at + 1);
    size_t bodySize = size - 1 - sizeBytes;
    if (raw[at] == 0x01) file.assign(body, bodySize);
    if (raw[at] == 0x02) directory.assign(body, bodySize);
    size_t next = sizeAt(at + size - sizeBytes);
    at += size;
    size = next;
  }
}

std::string storedName(const LHAFileHeader& h) {
  const uint8_t* raw = h.raw_data;
  size_t len = h.raw_data_len;
  std::string file, directory;
  if (h.header_level <= 1 && len >= 22 && size_t(22) + raw[21] <= len) {
    file.assign(reinterpret_cast<const char*>(raw + 22), raw[21]);
    // Level 1: CRC, OS id, then the first extended header's size.
    if (h.header_level == 1) extendedNames(raw, len, size_t(22) + raw[21] + 3, 2, file, directory);
  } else if (h.header_level == 2) {
    extendedNames(raw, len, 24, 2, file, directory);
  } else if (h.header_level == 3) {
    extendedNames(raw, len, 28, 4, file, directory);
  }
  std::string name;
  for (char c : directory) name += c == '\xff' ? '\\' : c;
  if (!name.empty() && name.back() != '\\') name += '\\';
  return name + file;
}

// Decodes the current member; true when it gives its size and CRC. A
// member said to be larger than any note is not decoded: a hostile header
// would have it fill memory.
bool decodeMember(LHAReader* reader, const LHAFileHeader& h, std::string* out) {
  if (h.length > kLzhMemberLimit) return false;
  std::string data;
  char buf[16384];
  for (;;) {
    size_t n = lha_reader_read(reader, buf, sizeof buf);
    if (n == 0) break;
    data.append(buf, n);
    if (data.size() > h.length) return false;
  }
  if (data.size() != h.length) return false;
  if (lzhCrc16(reinterpret_cast<const unsigned char*>(data.data()), data.size()) != h.crc) return false;
  if (out) *out = std::move(data);
  return true;
}

/// Reads every member, calling `visit(entry, reader, header)` until it returns false.
template <class Visit>
bool readMembers(const unsigned char* bytes, size_t size, Visit visit) {
  MemoryStream stream{bytes, size};
  LHAInputStream* input = lha_input_stream_new(&kStreamType, &stream);
  if (!input) return false;
  LHAReader* reader = lha_reader_new(input);
  bool whole = reader != nullptr;
  uint64_t next = 0;  // where the next header must begin
  while (whole) {
    LHAFileHeader* h = lha_reader_next_file(reader);
    if (!h) break;
    next += uint64_t(h->raw_data_len) + h->compressed_length;
    LzhEntry entry;
    entry.name = storedName(*h);
    entry.method.assign(h->compress_method, strnlen(h->compress_method, sizeof h->compress_method));
    entry.size = h->length;
    entry.packedSize = h->compressed_length;
    entry.crc = h->crc;
    entry.level = h->header_level;
    entry.modified = h->timestamp;
    int go = visit(entry, reader, *h);
    if (go < 0) whole = false;
    if (go <= 0) break;
  }
  whole = whole && next + 1 == size && bytes[next] == 0;
  if (reader) lha_reader_free(reader);
  lha_input_stream_free(input);
  return whole;
}
}  // namespace

LzhListing listLzhArchive(const unsigned char* bytes, size_t size) {
  LzhListing listing;
  bool decoded = true;
  listing.whole = readMembers(bytes, size, [&](LzhEntry& entry, LHAReader* reader, const LHAFileHeader& h) {
    listing.members.push_back(entry);
    if (!decodeMember(reader, h, nullptr)) decoded = false;
    return 1;
  });
  listing.whole = listing.whole && decoded;
  return listing;
}

LzhListing listLzhHeaders(const unsigned char* bytes, size_t size) {
  LzhListing listing;
  listing.whole = readMembers(bytes, size, [&](LzhEntry& entry, LHAReader*, const LHAFileHeader&) {
    listing.members.push_back(std::move(entry));
    return 1;
  });
  return listing;
}

bool sameLzhName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  auto fold = [](unsigned char c) { return c == '/' ? '\\' : c >= 'a' && c <= 'z' ? c - 32 : c; };
  for (size_t i = 0; i < a.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (isLeadByte(x) && i + 1 < a.size()) {
      if (x != y || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (fold(x) != fold(y)) {
      return false;
    }
  }
  return true;
}

LzhHeld lzhArchiveHolds(const unsigned char* bytes, size_t size, std::string_view member) {
  LzhListing listing = listLzhHeaders(bytes, size);
  for (const LzhEntry& entry : listing.members)
    if (sameLzhName(entry.name, member)) return LzhHeld::Yes;
  return listing.whole ? LzhHeld::No : LzhHeld::CannotTell;
}

bool extractLzhMember(const unsigned char* bytes, size_t size, std::string_view name, std::string& out) {
  bool found = false;
  readMembers(bytes, size, [&](LzhEntry& entry, LHAReader* reader, const LHAFileHeader& h) {
    if (entry.name != name) return 1;
    found = decodeMember(reader, h, &out);
    return 0;
  });
  return found;
}

std::vector<std::pair<LzhEntry, std::string>> extractLzhMembers(const unsigned char* bytes, size_t size,
                                                                std::string_view member) {
  std::vector<std::pair<LzhEntry, std::string>> found;
  readMembers(bytes, size, [&](LzhEntry& entry, LHAReader* reader, const LHAFileHeader& h) {
    if (!sameLzhName(entry.name, member)) return 1;
    std::string data;
    if (decodeMember(reader, h, &data)) found.emplace_back(entry, std::move(data));
    return 1;
  });
  return found;
}

bool forEachLzhMember(const unsigned char* bytes, size_t size,
                      bool (*visit)(const LzhEntry& entry, bool decoded, const std::string& data, void* context),
                      void* context) {
  bool decodedAll = true;
  std::string data;
  bool whole = readMembers(bytes, size, [&](LzhEntry& entry, LHAReader* reader, const LHAFileHeader& h) {
    data.clear();
    bool decoded = decodeMember(reader, h, &data);
    if (!decoded) data.clear();
    decodedAll = decodedAll && decoded;
    return visit(entry, decoded, data, context) ? 1 : 0;
  });
  return whole && decodedAll;
}

bool readArchiveFile(const char* path, std::string& out, int& error) {
  out.clear();
  int fd = os::open(path, O_RDONLY);
  if (fd < 0) {
    error = errno;
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = os::read(fd, buf, sizeof buf);
    if (n < 0) {
      error = errno;
      os::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, size_t(n));
  }
  if (os::close(fd) != 0) {
    error = errno;
    return false;
  }
  return true;
}
