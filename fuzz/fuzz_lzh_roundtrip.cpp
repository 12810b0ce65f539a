// The fuzz target of the archive writer: any note bytes written as a member
// must read back the same through liblhasa, and an existing archive that
// the library reads whole must keep every member when one is appended.
//
// Input: byte 0 the form, byte 1 a count, then the body.
//   form 0: the note is the body
//   form 1: the body repeated to count * 4 KiB (up to 1 MB: repeats past
//           the 8 KiB window)
//   form 2: the body as pairs (n, byte), each n * 16 of that byte (runs)
//   form 3: the first count * 8 + (byte 0 >> 2 & 7) bytes of the body are
//           an archive, the rest the note to append
#include <cstdint>
#include <cstring>
#include <string>

#include "board/lzh_reader.h"
#include "board/lzh_writer.h"

namespace {
constexpr size_t kMaxNote = size_t(1) << 20;
const char* const kName = "\x95\x5cX\\DEF.005";

const unsigned char* u(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

void check(bool holds) {
  if (!holds) __builtin_trap();
}

void appendAndCheck(const std::string& old, const std::string& note) {
  NewLzhMember member{kName, u(note), note.size(), 0x1cae, 0x5a00};
  std::string archive;
  LzhWriteError error = appendLzhMember(old, member, archive);
  LzhListing before = listLzhArchive(u(old), old.size());
  if (error != LzhWriteError::None) {
    // Only what is not a whole archive is refused; the library may read
    // more than the writer extends (level 3, bytes it skips).
    check(error == LzhWriteError::NotAnArchive && !old.empty());
    return;
  }
  if (!old.empty()) check(std::memcmp(archive.data(), old.data(), old.size() - 1) == 0);
  if (!old.empty() && !before.whole) return;  // the library cannot judge its members
  LzhListing after = listLzhArchive(u(archive), archive.size());
  check(after.whole);
  check(after.members.size() == before.members.size() + 1);
  for (size_t i = 0; i < before.members.size(); ++i) {
    std::string a, b;
    check(after.members[i].name == before.members[i].name);
    bool readBefore = extractLzhMember(u(old), old.size(), before.members[i].name, a);
    check(extractLzhMember(u(archive), archive.size(), before.members[i].name, b) == readBefore);
    check(a == b);
  }
  check(after.members.back().name == kName);
  check(after.members.back().size == note.size());
  // The first member of the name is the one extracted: compare the last.
  std::string back;
  bool sameNameBefore = false;
  for (const LzhEntry& m : before.members) sameNameBefore |= m.name == kName;
  if (!sameNameBefore) {
    check(extractLzhMember(u(archive), archive.size(), kName, back));
    check(back == note);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  unsigned form = data[0] & 3, count = data[1];
  std::string body(reinterpret_cast<const char*>(data + 2), size - 2), note, old;
  switch (form) {
    case 0:
      note = body;
      break;
    case 1:
      if (!body.empty())
        while (note.size() < size_t(count) * 4096) note += body;
      break;
    case 2:
      for (size_t i = 0; i + 1 < body.size() && note.size() < kMaxNote; i += 2)
        note.append(size_t(uint8_t(body[i])) * 16, body[i + 1]);
      break;
    case 3: {
      size_t split = std::min(body.size(), size_t(count) * 8 + (data[0] >> 2 & 7));
      old = body.substr(0, split);
      note = body.substr(split);
      break;
    }
  }
  if (note.size() > kMaxNote) note.resize(kMaxNote);
  appendAndCheck(old, note);
  return 0;
}
