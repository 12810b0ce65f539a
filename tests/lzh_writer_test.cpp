// The archive writer: the CRC, -lh5- round trips through liblhasa and the
// lhasa and bsdtar tools, the header against one the real archiver wrote,
// and archives of every header level extended without a byte of theirs
// changed.
#include "board/lzh_writer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/lh5_encoder.h"
#include "board/lzh_crc.h"
#include "board/lzh_reader.h"
#include "board_cases.h"

namespace {
const unsigned char* u(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

NewLzhMember memberOf(const std::string& name, const std::string& bytes) {
  return NewLzhMember{name, u(bytes), bytes.size(), 0x5d94, 0x1680};
}

std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(rng() & 0xff);
  return s;
}

std::string noteText(size_t n) {
  std::string s;
  for (int i = 0; s.size() < n; ++i)
    s += "Note " + std::to_string(i % 53) + " \x82\xa0\x82\xa2 TARO 94/05/" + std::to_string(i % 31) + " line\r\n";
  return s.substr(0, n);
}

// The kinds of note bytes the writer must carry whole.
struct Kind {
  const char* what;
  std::string bytes;
};
std::vector<Kind> kinds() {
  std::string repeat = randomBytes(9000, 2);
  return {
      {"empty", ""},
      {"one byte", "x"},
      {"a long run", std::string(100000, 'a')},
      {"runs of every length", [] {
         std::string s;
         for (int n = 1; n < 600; n += 7) s += std::string(size_t(n), char('A' + n % 26));
         return s;
       }()},
      {"random bytes repeated beyond the window", repeat + repeat + repeat},
      {"a 4 KiB block repeated inside the window", [] {
         std::string b = randomBytes(4096, 3);
         return b + b + b + b;
       }()},
      {"note text", noteText(30000)},
      {"random binary", randomBytes(70000, 4)},
      {"1 MB of text and binary", noteText(600000) + randomBytes(300000, 5) + noteText(148576)},
  };
}

TEST(LzhCrc, KnownValues) {
  struct Row {
    std::string bytes;
    uint16_t crc;
  } rows[] = {{"", 0x0000}, {"123456789", 0xBB3D}, {"hello\r\n", 0xE0D9}, {std::string(1, '\0'), 0x0000},
              {"\xff", 0x4040}};
  for (const Row& row : rows) EXPECT_EQ(lzhCrc16(u(row.bytes), row.bytes.size()), row.crc) << row.bytes;
  // Continuing from a CRC is the CRC of the two parts together.
  EXPECT_EQ(lzhCrc16(u(std::string("6789")), 4, lzhCrc16(u(std::string("12345")), 5)), 0xBB3D);
}

TEST(LzhWriter, EveryKindOfNoteReadsBackThroughTheLibrary) {
  for (const Kind& kind : kinds()) {
    std::string archive;
    ASSERT_EQ(appendLzhMember("", memberOf("ABC\\DEF.005", kind.bytes), archive), LzhWriteError::None) << kind.what;
    LzhListing listing = listLzhArchive(u(archive), archive.size());
    EXPECT_TRUE(listing.whole) << kind.what;
    ASSERT_EQ(listing.members.size(), 1u) << kind.what;
    const LzhEntry& m = listing.members[0];
    EXPECT_EQ(m.name, "ABC\\DEF.005") << kind.what;
    EXPECT_EQ(m.size, kind.bytes.size()) << kind.what;
    EXPECT_EQ(m.level, 1) << kind.what;
    std::string back;
    ASSERT_TRUE(extractLzhMember(u(archive), archive.size(), "ABC\\DEF.005", back)) << kind.what;
    EXPECT_TRUE(back == kind.bytes) << kind.what;
    // Stored only when compressing does not make it smaller.
    std::string packed = compressLh5(u(kind.bytes), kind.bytes.size());
    EXPECT_EQ(m.method, packed.size() < kind.bytes.size() ? "-lh5-" : "-lh0-") << kind.what;
  }
  // What must compress does.
  std::string run(100000, 'a'), text = noteText(30000);
  EXPECT_LT(compressLh5(u(run), run.size()).size(), 200u);
  EXPECT_LT(compressLh5(u(text), text.size()).size(), text.size() / 8);
}

// A level 1 member of "hello\r\n" as ABC/DEF.005, written by jlha's
// `lha a1`: the fields both write must agree. (It has a CRC header and OS
// id 0; ours has none and 'M'.)
const std::string kLhaLevel1(
    "\x20\x77\x2d\x6c\x68\x30\x2d\x13\x00\x00\x00\x07\x00\x00\x00\x80\x16\x94\x5d\x20\x01\x07\x44\x45\x46\x2e\x30"
    "\x30\x35\xd9\xe0\x00\x05\x00\x00\xea\xef\x07\x00\x02\x41\x42\x43\xff\x00\x00\x68\x65\x6c\x6c\x6f\x0d\x0a",
    53);

TEST(LzhWriter, HeaderFieldsAgreeWithTheRealArchiver) {
  std::string ours;
  ASSERT_EQ(lzhMemberBytes(memberOf("ABC\\DEF.005", "hello\r\n"), ours), LzhWriteError::None);
  const std::string& lha = kLhaLevel1;
  EXPECT_EQ(ours.substr(2, 5), lha.substr(2, 5)) << "method";
  EXPECT_EQ(ours.substr(11, 4), lha.substr(11, 4)) << "original size";
  EXPECT_EQ(ours.substr(15, 4), lha.substr(15, 4)) << "MS-DOS time and date";
  EXPECT_EQ(ours.substr(19, 2), lha.substr(19, 2)) << "attribute and level";
  EXPECT_EQ(ours.substr(21, 1 + 7 + 2), lha.substr(21, 1 + 7 + 2)) << "file name and data CRC";
  EXPECT_EQ(ours[31], 'M') << "OS id";
  // The directory header, then the data; the packed size counts both.
  EXPECT_EQ(ours.substr(32, 2), std::string("\x07\x00", 2));
  EXPECT_EQ(ours.substr(34), lha.substr(39));
  EXPECT_EQ(uint8_t(ours[7]), 7 + 7);
  EXPECT_EQ(uint8_t(ours[0]), 32 - 2 + 2);
  unsigned sum = 0;
  for (size_t i = 2; i < 34; ++i) sum += uint8_t(ours[i]);
  EXPECT_EQ(uint8_t(ours[1]), sum & 0xff) << "checksum";
}

TEST(LzhWriter, NamesTheHeaderCannotHoldAreRefused) {
  struct Row {
    std::string name;
    LzhWriteError want;
    std::string directory;  ///< the directory header's body, 0xFF after each part
  } rows[] = {
      {"", LzhWriteError::NameEmpty, ""},
      {"ABC\\", LzhWriteError::NameEmpty, ""},
      {std::string(230, 'N'), LzhWriteError::None, ""},
      {std::string(231, 'N'), LzhWriteError::NameTooLong, ""},
      {std::string(300, 'D') + "\\F.1", LzhWriteError::None, std::string(300, 'D') + "\xff"},
      // A second byte 0x5C of a Shift-JIS character is not a separator.
      {"\x95\x5c\\DEF.005", LzhWriteError::None, "\x95\x5c\xff"},
      {"\x95\x5cX\\\x8f\xab\\DEF.005", LzhWriteError::None, "\x95\x5cX\xff\x8f\xab\xff"},
      {"A\\B\\DEF.005", LzhWriteError::None, "A\xff" "B\xff"},
  };
  for (const Row& row : rows) {
    std::string archive;
    EXPECT_EQ(appendLzhMember("", memberOf(row.name, "x\r\n"), archive), row.want) << row.name;
    if (row.want != LzhWriteError::None) continue;
    LzhListing listing = listLzhArchive(u(archive), archive.size());
    ASSERT_TRUE(listing.whole) << row.name;
    EXPECT_EQ(listing.members.at(0).name, row.name);
    // The base header ends with the size of the directory header, if any.
    size_t base = size_t(uint8_t(archive[0])) + 2;
    std::string header = row.directory.empty() ? "" : "\x02" + row.directory + std::string(2, '\0');
    EXPECT_EQ(archive.substr(base - 2, 2 + header.size()), (std::string{char(header.size() & 0xff), char(header.size() >> 8)} + header))
        << row.name;
  }
}

// The seeds of the header fuzz target are archives lha made at every
// level: a byte with the length of a member name, the name, the archive.
std::vector<std::pair<std::string, std::string>> corpusArchives() {
  std::vector<std::pair<std::string, std::string>> out;
  const char* names[] = {"a0", "a1", "a2", "b0", "b1", "b2", "c0", "c1", "c2"};
  for (const char* n : names) {
    std::string file = std::string(SNIPWELL_SOURCE_DIR) + "/fuzz/corpus-lzh/" + n + "_ABC_DEF.005";
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string seed = ss.str();
    if (seed.empty()) ADD_FAILURE() << file;
    else out.push_back({n, seed.substr(1 + uint8_t(seed[0]))});
  }
  return out;
}

TEST(LzhWriter, ArchivesOfEveryLevelAreExtendedKeepingTheirMembers) {
  for (const auto& [what, old] : corpusArchives()) {
    LzhListing before = listLzhArchive(u(old), old.size());
    ASSERT_TRUE(before.whole) << what;
    ASSERT_FALSE(before.members.empty()) << what;
    std::vector<std::string> oldBytes;
    for (const LzhEntry& m : before.members) {
      std::string b;
      ASSERT_TRUE(extractLzhMember(u(old), old.size(), m.name, b)) << what << " " << m.name;
      oldBytes.push_back(b);
    }
    std::string note = noteText(5000), archive;
    size_t addedAt = 0;
    ASSERT_EQ(appendLzhMember(old, memberOf("\x95\x5cX\\DEF.006", note), archive, &addedAt), LzhWriteError::None)
        << what;
    EXPECT_EQ(archive.substr(0, old.size() - 1), old.substr(0, old.size() - 1)) << what;
    ASSERT_EQ(addedAt, old.size() - 1) << what;
    std::string alone;
    EXPECT_TRUE(extractLzhMember(u(archive) + addedAt, archive.size() - addedAt, "\x95\x5cX\\DEF.006", alone) &&
                alone == note)
        << what;
    LzhListing after = listLzhArchive(u(archive), archive.size());
    EXPECT_TRUE(after.whole) << what;
    ASSERT_EQ(after.members.size(), before.members.size() + 1) << what;
    for (size_t i = 0; i < before.members.size(); ++i) {
      std::string b;
      EXPECT_EQ(after.members[i].name, before.members[i].name) << what;
      ASSERT_TRUE(extractLzhMember(u(archive), archive.size(), before.members[i].name, b)) << what;
      EXPECT_EQ(b, oldBytes[i]) << what;
    }
    std::string back;
    ASSERT_TRUE(extractLzhMember(u(archive), archive.size(), "\x95\x5cX\\DEF.006", back)) << what;
    EXPECT_EQ(back, note) << what;
  }
}

TEST(LzhWriter, RefusesToExtendWhatIsNotAWholeArchive) {
  std::string good;
  ASSERT_EQ(appendLzhMember("", memberOf("A\\B.1", noteText(3000)), good), LzhWriteError::None);
  struct Row {
    const char* what;
    std::string bytes;
  } rows[] = {
      {"text", "not an archive\r\n"},
      {"no end mark", good.substr(0, good.size() - 1)},
      {"cut inside the data", good.substr(0, good.size() - 10)},
      {"cut inside the header", good.substr(0, 20)},
      {"bytes after the end mark", good + "\x1a"},
  };
  for (const Row& row : rows) {
    std::string out = "untouched";
    EXPECT_EQ(appendLzhMember(row.bytes, memberOf("A\\C.1", "x"), out), LzhWriteError::NotAnArchive) << row.what;
    EXPECT_FALSE(listLzhArchive(u(row.bytes), row.bytes.size()).whole) << row.what;
  }
  // The library reads the data too: a changed byte of it is not whole, and
  // does not extract.
  std::string spoiled = good;
  spoiled[good.size() - 20] ^= 0x10;
  std::string out;
  EXPECT_FALSE(listLzhArchive(u(spoiled), spoiled.size()).whole);
  EXPECT_FALSE(extractLzhMember(u(spoiled), spoiled.size(), "A\\B.1", out));
  // The one byte jlha leaves when it archived nothing is an empty archive.
  EXPECT_EQ(appendLzhMember(std::string(1, '\0'), memberOf("A\\C.1", "x"), out), LzhWriteError::None);
  EXPECT_EQ(listLzhArchive(u(out), out.size()).members.size(), 1u);
}

// The readers users have: every kind of note, under plain and Shift-JIS
// names, extracts with the same bytes and names through lhasa and bsdtar.
TEST(LzhWriter, ArchivesReadThroughLhasaAndBsdtar) {
  if (!onPath("lhasa") || !onPath("bsdtar")) FAIL() << "lhasa and bsdtar are needed: run scripts/setup";
  Sandbox box;
  std::string archive;
  std::vector<Kind> all = kinds();
  std::vector<std::string> names;
  for (size_t i = 0; i < all.size(); ++i) {
    // Alternately a plain and a Shift-JIS board whose second byte is "\".
    std::string name = (i % 2 ? std::string("\x95\x5cX") : std::string("ABC")) + "\\DEF." + std::to_string(100 + i);
    std::string next;
    ASSERT_EQ(appendLzhMember(archive, memberOf(name, all[i].bytes), next), LzhWriteError::None);
    archive = next;
    names.push_back(name);
  }
  box.write("T.lzh", archive);
  // bsdtar is told the names are Shift-JIS and gives them in UTF-8: 表 for
  // 0x95 0x5C. lhasa keeps the bytes and folds an MS-DOS name of capitals
  // to lower case.
  const std::string sjis = " --options hdrcharset=CP932";
  std::string list = commandOutput(box.dir(), "bsdtar tf T.lzh" + sjis), want;
  for (size_t i = 0; i < all.size(); ++i)
    want += std::string(i % 2 ? "\xe8\xa1\xa8X" : "ABC") + "/DEF." + std::to_string(100 + i) + "\n";
  EXPECT_EQ(list, want);
  // jlha's lha decodes names in the locale's charset: it is a reader for
  // the plain names only.
  commandOutput(box.dir(), "mkdir L B J && cd L && lhasa xq ../T.lzh && cd ../B && bsdtar xf ../T.lzh" + sjis +
                               (onPath("lha") ? " && cd ../J && lha xq ../T.lzh" : ""));
  for (size_t i = 0; i < all.size(); ++i) {
    std::string number = std::to_string(100 + i);
    std::string byLhasa = std::string(i % 2 ? "\x95\x5cx" : "abc") + "/def." + number;
    std::string byBsdtar = std::string(i % 2 ? "\xe8\xa1\xa8X" : "ABC") + "/DEF." + number;
    EXPECT_TRUE(box.exists("L/" + byLhasa) && box.read("L/" + byLhasa) == all[i].bytes) << "lhasa: " << all[i].what;
    EXPECT_TRUE(box.exists("B/" + byBsdtar) && box.read("B/" + byBsdtar) == all[i].bytes)
        << "bsdtar: " << all[i].what;
    if (i % 2 == 0 && onPath("lha")) {
      EXPECT_TRUE(box.exists("J/" + byBsdtar) && box.read("J/" + byBsdtar) == all[i].bytes) << "lha: " << all[i].what;
    }
  }
  EXPECT_EQ(commandOutput(box.dir(), "lhasa t T.lzh >/dev/null && echo ok"), "ok\n");
}
}  // namespace
