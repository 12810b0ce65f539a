// A member's level 1 header (see lzh_writer.h for why level 1):
//   0  header size (bytes from 2 to the end of the base header)
//   1  checksum: the sum of those bytes, low 8 bits
//   2  method "-lh5-" or "-lh0-"
//   7  packed size (data and extended headers; there are none)
//  11  original size
//  15  MS-DOS time, then date
//  19  attribute 0x20 (archive), 20: level 1
//  21  file name length, the file name, the CRC-16 of the original bytes,
//      OS id 'M', size of the first extended header (0: none)
// then, for a name with a directory, the directory header: 0x02, the
// directory's parts each followed by 0xFF, the next header's size (0).
// An archive is its members followed by one 0 byte, the end mark.
#include "board/lzh_writer.h"

#include "board/lh5_encoder.h"
#include "board/lzh_crc.h"
#include "board/lzh_reader.h"
#include "text/sjis.h"

namespace {
void putU16(std::string& s, uint32_t v) { s += char(v & 0xff), s += char(v >> 8 & 0xff); }
void putU32(std::string& s, uint32_t v) { putU16(s, v & 0xffff), putU16(s, v >> 16); }

// The directory as the directory header holds it ("ABC\DEF" becomes
// "ABC\xff" "DEF\xff") and the file name, split at the "\" that are not
// the second byte of a Shift-JIS character.
void splitName(std::string_view name, std::string& directory, std::string_view& file) {
  size_t fileAt = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (isLeadByte(c) && i + 1 < name.size()) {
      ++i;
    } else if (c == '\\') {
      directory.append(name.substr(fileAt, i - fileAt));
      directory += char(0xff);
      fileAt = i + 1;
    }
  }
  file = name.substr(fileAt);
}
}  // namespace

LzhWriteError lzhMemberBytes(const NewLzhMember& member, std::string& out) {
  std::string directory;
  std::string_view file;
  splitName(member.name, directory, file);
  if (file.empty()) return LzhWriteError::NameEmpty;
  if (file.size() > kLzhMaxFileName || directory.size() > kLzhMaxDirectory) return LzhWriteError::NameTooLong;
  if (uint64_t(member.size) > 0xffffffffu) return LzhWriteError::TooLarge;
  std::string packed = compressLh5(member.bytes, member.size);
  bool stored = packed.size() >= member.size;
  std::string extended;
  if (!directory.empty()) {
    extended += char(0x02);
    extended += directory;
    putU16(extended, 0);
  }
  uint64_t packedSize = (stored ? member.size : packed.size()) + extended.size();
  if (packedSize > 0xffffffffu) return LzhWriteError::TooLarge;

  std::string h;
  h += '\0', h += '\0';  // size and checksum, set below
  h += stored ? "-lh0-" : "-lh5-";
  putU32(h, uint32_t(packedSize));
  putU32(h, uint32_t(member.size));
  putU16(h, member.dosTime);
  putU16(h, member.dosDate);
  h += char(0x20);
  h += char(1);
  h += char(file.size());
  h.append(file);
  putU16(h, lzhCrc16(member.bytes, member.size));
  h += 'M';
  putU16(h, uint32_t(extended.size()));
  h[0] = char(h.size() - 2);
  unsigned sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
  h[1] = char(sum & 0xff);

  out = std::move(h);
  out += extended;
  if (stored) out.append(reinterpret_cast<const char*>(member.bytes), member.size);
  else out += packed;
  return LzhWriteError::None;
}

LzhWriteError appendLzhMember(std::string_view archive, const NewLzhMember& member, std::string& out,
                              size_t* addedAt) {
  // The walk is whole only when the end mark is the archive's last byte:
  // what comes before it is kept as it is.
  if (!archive.empty() &&
      !listLzhHeaders(reinterpret_cast<const unsigned char*>(archive.data()), archive.size()).whole)
    return LzhWriteError::NotAnArchive;
  return appendToWholeLzhArchive(archive, member, out, addedAt);
}

LzhWriteError appendToWholeLzhArchive(std::string_view archive, const NewLzhMember& member, std::string& out,
                                      size_t* addedAt) {
  std::string added;
  LzhWriteError error = lzhMemberBytes(member, added);
  if (error != LzhWriteError::None) return error;
  std::string_view kept = archive.empty() ? archive : archive.substr(0, archive.size() - 1);
  out.clear();
  out.reserve(kept.size() + added.size() + 1);
  out.append(kept);
  if (addedAt) *addedAt = out.size();
  out += added;
  out += '\0';
  return LzhWriteError::None;
}

const char* lzhWriteErrorText(LzhWriteError error) {
  switch (error) {
    case LzhWriteError::None: return "no error";
    case LzhWriteError::NameEmpty: return "the member has no name";
    case LzhWriteError::NameTooLong: return "the member's name is too long for an LZH header";
    case LzhWriteError::TooLarge: return "the note is too large for an LZH archive";
    case LzhWriteError::NotAnArchive: return "the archive is not a whole LZH archive";
    case LzhWriteError::Read: return "the archive could not be read";
    case LzhWriteError::Open: return "the new archive could not be created";
    case LzhWriteError::Write: return "the new archive could not be written";
    case LzhWriteError::Close: return "the new archive could not be closed";
    case LzhWriteError::Rename: return "the new archive could not replace the old one";
    case LzhWriteError::ReadBack: return "the new archive did not read back with the note in it";
  }
  return "unknown error";
}
