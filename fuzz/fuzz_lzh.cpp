// The fuzz target of the archive reader: the day's archive in the start
// directory may be anything (damaged, foreign, a user's own), and the
// library reads its headers, and its members whole. Checks that no archive
// makes it read outside the bytes it is given (they are copied to a buffer
// of exactly their size) or crash, and that a member listed as read whole
// extracts to its listed size.
//
// Input: byte 0 the length of the member name, the name, then the archive.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "board/lzh_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t nameLen = data[0];
  if (nameLen > size - 1) nameLen = size - 1;
  std::string member(reinterpret_cast<const char*>(data + 1), nameLen);
  size_t archiveSize = size - 1 - nameLen;
  std::unique_ptr<unsigned char[]> archive(new unsigned char[archiveSize ? archiveSize : 1]);
  if (archiveSize) std::memcpy(archive.get(), data + 1 + nameLen, archiveSize);
  LzhHeld held = lzhArchiveHolds(archive.get(), archiveSize, member);
  LzhListing listing = listLzhArchive(archive.get(), archiveSize);
  // A whole archive's headers are whole too, and name every member.
  if (listing.whole && held == LzhHeld::CannotTell) __builtin_trap();
  if (listing.whole && !listing.members.empty()) {
    std::string out;
    const LzhEntry& first = listing.members.front();
    if (!extractLzhMember(archive.get(), archiveSize, first.name, out) || out.size() != first.size)
      __builtin_trap();
  }
  return 0;
}
