// The fuzz target of the LZH member reader: the day's archive in the start
// directory may be anything (damaged, foreign, a user's own), and the
// reader walks its headers. Checks that no archive makes it read outside
// the bytes it is given (they are copied to a buffer of exactly their size)
// or crash, whatever the member name.
//
// Input: byte 0 the length of the member name, the name, then the archive.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "board/lzh_members.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t nameLen = data[0];
  if (nameLen > size - 1) nameLen = size - 1;
  std::string member(reinterpret_cast<const char*>(data + 1), nameLen);
  size_t archiveSize = size - 1 - nameLen;
  std::unique_ptr<unsigned char[]> archive(new unsigned char[archiveSize ? archiveSize : 1]);
  if (archiveSize) std::memcpy(archive.get(), data + 1 + nameLen, archiveSize);
  LzhMember found = findLzhMember(archive.get(), archiveSize, member.c_str());
  if (found != LzhMember::Absent && found != LzhMember::Present && found != LzhMember::CannotTell)
    __builtin_trap();
  return 0;
}
