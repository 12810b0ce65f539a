// Whether an archive holds a member, read through the library from its
// headers: archives the real archiver made at each header level, hand-made
// headers for what it does not write, and damaged or foreign files, which
// must never read as "not there".
#include "board/lzh_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board_cases.h"

namespace {
// A buffer of the archive's size exactly, so that a sanitizer sees any read
// past its end (a string has room for its terminator).
LzhHeld find(const std::string& archive, const char* member) {
  std::vector<unsigned char> bytes(archive.begin(), archive.end());
  return lzhArchiveHolds(bytes.data(), bytes.size(), member);
}

const char* nameOf(LzhHeld m) { return m == LzhHeld::Yes ? "Present" : m == LzhHeld::No ? "Absent" : "CannotTell"; }

// `lha aN T.lzh ABC/DEF.005` of "hello\r\n" with jlha-utils, at levels 0, 1
// and 2 (2 is what plain `lha a` writes).
const std::string kLevel0(
    "\x21\x8b\x2d\x6c\x68\x30\x2d\x07\x00\x00\x00\x07\x00\x00\x00\x80\x16\x94\x5d\x20\x00\x0b\x41\x42\x43\x5c\x44"
    "\x45\x46\x2e\x30\x30\x35\xd9\xe0\x68\x65\x6c\x6c\x6f\x0d\x0a\x00",
    43);
const std::string kLevel1(
    "\x20\x77\x2d\x6c\x68\x30\x2d\x13\x00\x00\x00\x07\x00\x00\x00\x80\x16\x94\x5d\x20\x01\x07\x44\x45\x46\x2e\x30"
    "\x30\x35\xd9\xe0\x00\x05\x00\x00\xea\xef\x07\x00\x02\x41\x42\x43\xff\x00\x00\x68\x65\x6c\x6c\x6f\x0d\x0a\x00",
    54);
const std::string kLevel2(
    "\x30\x00\x2d\x6c\x68\x30\x2d\x07\x00\x00\x00\x07\x00\x00\x00\xd1\x42\x27\x6b\x20\x02\xd9\xe0\x00\x05\x00\x00"
    "\x2d\x3a\x0a\x00\x01\x44\x45\x46\x2e\x30\x30\x35\x07\x00\x02\x41\x42\x43\xff\x00\x00\x68\x65\x6c\x6c\x6f\x0d"
    "\x0a\x00",
    56);

TEST(LzhHolds, FindsTheMemberInArchivesOfEachLevel) {
  struct Row {
    const char* member;
    LzhHeld want;
  } rows[] = {
      {"ABC/DEF.005", LzhHeld::Yes},  {"abc/Def.005", LzhHeld::Yes}, {"ABC\\DEF.005", LzhHeld::Yes},
      {"ABC/DEF.006", LzhHeld::No},   {"DEF.005", LzhHeld::No},      {"ABC/DEF.0055", LzhHeld::No},
      {"ABC/DEF.00", LzhHeld::No},    {"XABC/DEF.005", LzhHeld::No}, {"ABCDEF.005", LzhHeld::No},
  };
  for (const std::string* archive : {&kLevel0, &kLevel1, &kLevel2})
    for (const Row& row : rows)
      EXPECT_EQ(nameOf(find(*archive, row.member)), nameOf(row.want))
          << "level " << int((*archive)[20]) << " " << row.member;
}

// One header made by hand, its checksum and CRC right unless a test spoils
// them afterwards.
struct Extended {
  unsigned char type;
  std::string body;
};

void putU16(std::string& s, size_t v) { s += char(v & 0xff), s += char(v >> 8 & 0xff); }
void putU32(std::string& s, size_t v) { putU16(s, v & 0xffff), putU16(s, v >> 16); }

unsigned crc16(const std::string& s) {
  unsigned crc = 0;
  for (unsigned char c : s) {
    crc ^= c;
    for (int i = 0; i < 8; ++i) crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
  }
  return crc;
}

/// `tweak` may spoil the laid-out header before its checksum and CRC are set.
std::string member(int level, const std::string& name, std::vector<Extended> exts = {},
                   const std::string& data = "x\r\n", void (*tweak)(std::string&) = nullptr) {
  if (level > 0) exts.insert(exts.begin(), Extended{0x00, std::string(2, '\0')});
  std::string sizes;  // each extended header's size is written before it
  for (const Extended& e : exts) {
    putU16(sizes, e.body.size() + 3);
    sizes += char(e.type) + e.body;
  }
  putU16(sizes, 0);
  std::string firstSize = sizes.substr(0, 2), chain = sizes.substr(2);

  std::string h;
  if (level == 2) putU16(h, 0);
  else h.append("\0\0", 2);
  h += "-lh0-";
  putU32(h, data.size() + (level == 1 ? chain.size() : 0));
  putU32(h, data.size());
  putU32(h, 0x5d941680);
  h += char(0x20);
  h += char(level);
  if (level < 2) h += char(name.size()) + name;
  putU16(h, 0xe0d9);  // the data's CRC, not looked at
  if (level > 0) h += 'U' + firstSize;
  size_t base = h.size(), crcAt = base + 1;
  if (level < 2) h[0] = char(base - 2);
  h += chain;
  if (level == 2) h[0] = char(h.size() & 0xff), h[1] = char(h.size() >> 8);

  if (tweak) tweak(h);
  if (level < 2) {
    unsigned sum = 0;
    for (size_t i = 2; i < base; ++i) sum += static_cast<unsigned char>(h[i]);
    h[1] = char(sum & 0xff);
  }
  if (level > 0) {
    unsigned crc = crc16(h);
    h[crcAt] = char(crc & 0xff), h[crcAt + 1] = char(crc >> 8);
  }
  return h + data;
}

const std::string kEnd(1, '\0');

TEST(LzhHolds, ReadsHandMadeHeadersOfEachLevel) {
  const std::string dir = "ABC\xff", sjisDir = "\x95\x5cX";
  const Extended name{0x01, "DEF.005"}, other{0x01, "DEF.006"}, time{0x54, "\x01\x02\x03\x04"};
  struct Row {
    const char* what;
    std::string archive;
    const char* member;
    LzhHeld want;
  } rows[] = {
      {"level 0, \"/\" between the parts", member(0, "abc/def.005") + kEnd, "ABC/DEF.005", LzhHeld::Yes},
      {"level 1, directory without a last 0xFF", member(1, "DEF.005", {{0x02, "ABC"}}) + kEnd, "ABC/DEF.005",
       LzhHeld::Yes},
      {"level 1, a name header takes the base name's place", member(1, "OLD.001", {{0x02, dir}, name}) + kEnd,
       "ABC/DEF.005", LzhHeld::Yes},
      {"level 2, unknown headers passed over", member(2, "", {time, {0x02, dir}, time, name}) + kEnd,
       "ABC/DEF.005", LzhHeld::Yes},
      {"level 2, a directory of two parts", member(2, "", {name, {0x02, "ABC\xff" "DEF\xff"}}) + kEnd,
       "abc/def/DEF.005", LzhHeld::Yes},
      {"level 2, no directory", member(2, "", {name}) + kEnd, "DEF.005", LzhHeld::Yes},
      {"a Shift-JIS directory whose trail byte is \"\\\"", member(2, "", {name, {0x02, sjisDir}}) + kEnd,
       "\x95\x5cX/DEF.005", LzhHeld::Yes},
      {"the third member, after compressed data", member(2, "", {other}, std::string(300, 'z')) +
       member(1, "DEF.007") + member(2, "", {name}) + kEnd, "DEF.005", LzhHeld::Yes},
      {"the member is not among three", member(2, "", {other}) + member(0, "DEF.007") + member(1, "DEF.008") + kEnd,
       "DEF.005", LzhHeld::No},
      {"a directory entry of that name: not read as a file", member(2, "", {{0x02, "ABC\xff" "DEF.005\xff"}}) + kEnd,
       "ABC/DEF.005", LzhHeld::CannotTell},
      {"an empty archive", kEnd, "DEF.005", LzhHeld::No},
  };
  for (const Row& row : rows) EXPECT_EQ(nameOf(find(row.archive, row.member)), nameOf(row.want)) << row.what;
}

std::string spoiled(std::string s, size_t at, char byte) {
  s[at] = byte;
  return s;
}

TEST(LzhHolds, CannotTellWhatItCannotReadWhole) {
  const Extended other{0x01, "DEF.006"};
  const std::string good = member(2, "", {other});
  ASSERT_EQ(nameOf(find(good + kEnd, "DEF.006")), "Present");
  std::string level3 = good;
  level3[20] = 3;
  const Extended dir{0x02, "ABC"};
  struct Row {
    const char* what;
    std::string archive;
  } rows[] = {
      {"nothing", ""},
      {"not an archive", "archive of the day\r\n"},
      {"no end mark", good},
      {"bytes after the end mark", good + kEnd + kEnd},
      {"cut inside the data", good.substr(0, good.size() - 1)},
      {"cut inside the header", good.substr(0, 24)},
      {"cut inside the common bytes", good.substr(0, 12)},
      {"level 3", level3 + kEnd},
      {"level 2 with a wrong CRC", spoiled(good, 33, 'X') + kEnd},
      {"level 0 with a wrong checksum", spoiled(member(0, "DEF.006"), 1, 0) + kEnd},
      {"level 0 name longer than its header", spoiled(member(0, "DEF.006"), 21, 40) + kEnd},
      {"level 2 size below its base", spoiled(good, 0, 20) + kEnd},
      {"level 2 size beyond the file", spoiled(good, 1, 1) + kEnd},
      {"an extended header of 2 bytes", spoiled(good, 24, 2) + kEnd},
      {"an extended header running past its header", spoiled(good, 24, 100) + kEnd},
      {"level 1 extended headers beyond the packed size",
       member(1, "DEF.006", {dir}, "x\r\n", [](std::string& h) { h[7] = 3; }) + kEnd},
      {"a packed size beyond the file", member(2, "", {other}, "x\r\n", [](std::string& h) { h[9] = 1; }) + kEnd},
      {"a level 0 packed size beyond the file",
       member(0, "DEF.006", {}, "x\r\n", [](std::string& h) { h[8] = 1; }) + kEnd},
      {"no method", spoiled(good, 2, 'l') + kEnd},
  };
  for (const Row& row : rows) EXPECT_EQ(nameOf(find(row.archive, "DEF.005")), "CannotTell") << row.what;
}

// Archives of several members written by the real archiver: each is found,
// and no part of one, nor one with any single bit of a header flipped, ever
// reads as lacking a member it holds.
TEST(LzhHolds, ArchivesOfTheRealArchiverHoldWhatWasPutIn) {
  if (!onPath("lha")) GTEST_SKIP() << "jlha's lha (jlha-utils, optional) makes these archives";
  Sandbox box;
  std::string longText;
  for (int i = 0; i < 200; ++i) longText += "line " + std::to_string(i % 7) + " of an old note\r\n";
  box.write("ABC/DEF.005", longText);
  box.write("ABC/DEF.042", "short\r\n");
  box.write("GHI.007", "");
  box.write("ABC/DEF/GHI.123", longText.substr(100));
  const char* held[] = {"ABC/DEF.005", "ABC/DEF.042", "GHI.007", "ABC/DEF/GHI.123"};
  const char* notHeld[] = {"ABC/DEF.006", "DEF.005", "ABC/GHI.123", "ABC/DEF"};
  for (const char* level : {"0", "1", "2"}) {
    std::string name = std::string("L") + level + ".lzh";
    commandOutput(box.dir(), std::string("lha a") + level + " " + name + " ABC/DEF.005 ABC/DEF.042 GHI.007 ABC/DEF/GHI.123");
    std::string archive = box.read(name);
    ASSERT_GT(archive.size(), 100u) << name;
    ASSERT_EQ(archive[20], level[0] - '0') << name;
    for (const char* m : held) EXPECT_EQ(nameOf(find(archive, m)), "Present") << name << " " << m;
    for (const char* m : notHeld) EXPECT_EQ(nameOf(find(archive, m)), "Absent") << name << " " << m;
    for (size_t cut = 0; cut < archive.size(); ++cut)
      for (const char* m : notHeld)
        ASSERT_NE(nameOf(find(archive.substr(0, cut), m)), "Absent") << name << " cut at " << cut << " " << m;
    if (level[0] != '2') continue;  // lower levels do not guard every header byte
    for (size_t at = 0; at < archive.size(); ++at) {
      // The type of a header's CRC header (size 5, type 0): changed, it
      // leaves a header without its CRC, which the format allows.
      if (at >= 2 && archive.compare(at - 2, 3, std::string("\x05\x00\x00", 3)) == 0) continue;
      for (int bit = 0; bit < 8; ++bit)
        for (const char* m : held)
          ASSERT_NE(nameOf(find(spoiled(archive, at, char(archive[at] ^ (1 << bit))), m)), "Absent")
              << name << " byte " << at << " bit " << bit << " " << m;
    }
  }
}
}  // namespace

// A -pm1- member whose header says it holds 1.8 GB: decoding it would fill
// memory, so it reads as one that does not decode.
TEST(LzhRead, AMemberSaidToBeHugeIsNotDecoded) {
  const std::string archive(
      "\x30\x00\x2d\x70\x6d\x31\x2d\x14\x00\x00\x00\x14\x00\x2d\x6c\x68\x38\x2d\x6b\x20\x02\x77\xde\x00\x05\x00\x01"
      "\x2e\x79\x0a\x00\x01\x44\x45\x46\x2e\x30\x30\x35\x07\x00\x02\x41\x8c\x00\xff\x00\x00\x4e\x30\x2d\x41\x00\x00"
      "\xfa\xab\xab\xab\x54\x54\x54\x54\x54\x54\x54\x00\x54",
      67);
  auto bytes = reinterpret_cast<const unsigned char*>(archive.data());
  LzhListing listing = listLzhArchive(bytes, archive.size());
  ASSERT_FALSE(listing.members.empty());
  EXPECT_GT(listing.members[0].size, kLzhMemberLimit);
  EXPECT_FALSE(listing.whole);
  std::string out;
  EXPECT_FALSE(extractLzhMember(bytes, archive.size(), listing.members[0].name, out));
}
