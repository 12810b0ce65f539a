// The piece index read back: what a cut's records say reaches each file's
// marks, sorted, once per piece, and nothing that is no record does.
#include <gtest/gtest.h>
#include <unistd.h>

#include "export/piece_index_reader.h"
#include "store/store.h"
#include "support/sandbox.h"

namespace {
std::string recordLine(uint64_t run, PieceKind kind, const std::string& path, uint64_t offset,
                       const std::string& date, const std::string& note = "", const std::string& to = "",
                       const std::string& subject = "") {
  std::string line;
  appendPieceRecord({run, kind, path, offset, date, note, to, subject}, line);
  return line;
}

struct Loaded {
  bool ok = false;
  PieceIndex index;
};

Loaded load(Sandbox& box, unsigned kinds = kAllPieceKinds) {
  char here[4096];
  Loaded l;
  if (!getcwd(here, sizeof here) || chdir(box.dir().c_str()) != 0) return l;
  Store store;
  if (store.recordStart()) l.ok = loadPieceIndex(store, store.startDirectory(), kinds, l.index);
  if (chdir(here) != 0) l.ok = false;
  return l;
}

TEST(PieceIndexReader, KeepsEachFilesMarksSortedWithTheirFields) {
  Sandbox box;
  const std::string subject = "Re: \x93\xfa\x97j\t%";
  box.write(kPieceIndexName,
            std::string(kPieceIndexHeading) + recordLine(3, PieceKind::Chat, "chat.log", 900, "1994-05-15 01:02:03") +
                recordLine(1, PieceKind::Chat, "chat.log", 0, "1994-05-14 22:08:12") +
                // The same piece written again by a run that went on after a stop: the later counts.
                recordLine(1, PieceKind::Chat, "chat.log", 900, "1994-05-14 23:00:00") +
                recordLine(2, PieceKind::SentMail, "sendmail.log", 45, "2031-12-31 23:59:60", "B/N.001", "HANAKO", subject) +
                recordLine(2, PieceKind::Room, "room3.log", 10, "1994-13-01 00:00:00") + "not a record\n" +
                "1\tchat\tchat.log\t7\t1994-05-14 22:08:12");  // cut short by a stop: no line end
  Loaded l = load(box);
  ASSERT_TRUE(l.ok);
  EXPECT_TRUE(l.index.found);
  EXPECT_EQ(l.index.latestRun, 3u);
  const std::vector<PieceMark>* chat = marksOf(l.index, "chat.log");
  ASSERT_TRUE(chat);
  ASSERT_EQ(chat->size(), 2u);
  EXPECT_EQ((*chat)[0].offset, 0u);
  EXPECT_EQ((*chat)[1].offset, 900u);
  PieceMarkFields later = markFields(l.index, (*chat)[1]);
  EXPECT_EQ(later.run, 1u);
  ASSERT_TRUE(later.dated);
  char when[20];
  formatStampTime(later.date, when);
  EXPECT_STREQ(when, "1994-05-14 23:00:00");

  const std::vector<PieceMark>* sent = marksOf(l.index, "SENDMAIL.LOG");  // as a listing may spell it
  ASSERT_TRUE(sent);
  ASSERT_EQ(sent->size(), 1u);
  PieceMarkFields mail = markFields(l.index, (*sent)[0]);
  EXPECT_EQ(mail.kind, PieceKind::SentMail);
  EXPECT_EQ(mail.note, "B/N.001");
  EXPECT_EQ(mail.to, "HANAKO");
  EXPECT_EQ(mail.subject, subject);
  formatStampTime(mail.date, when);
  EXPECT_STREQ(when, "2031-12-31 23:59:60");
  // A date that is none: the mark stays, undated.
  const std::vector<PieceMark>* room = marksOf(l.index, "room3.log");
  ASSERT_TRUE(room);
  EXPECT_FALSE(markFields(l.index, (*room)[0]).dated);
  EXPECT_TRUE(markFields(l.index, (*room)[0]).note.empty());
  EXPECT_EQ(marksOf(l.index, "topics.log"), nullptr);
}

TEST(PieceIndexReader, KeepsOnlyTheKindsAskedFor) {
  Sandbox box;
  box.write(kPieceIndexName, std::string(kPieceIndexHeading) +
                                 recordLine(1, PieceKind::Mail, "mail.log", 0, "1994-05-14 22:08:12") +
                                 recordLine(4, PieceKind::Room, "room1.log", 0, "1994-05-14 22:08:12"));
  Loaded l = load(box, pieceKindBit(PieceKind::Mail));
  ASSERT_TRUE(l.ok);
  EXPECT_TRUE(marksOf(l.index, "mail.log"));
  EXPECT_EQ(marksOf(l.index, "room1.log"), nullptr);
  EXPECT_EQ(l.index.latestRun, 1u);
}

TEST(PieceIndexReader, NoIndexIsAnEmptyOne) {
  Sandbox box;
  Loaded l = load(box);
  EXPECT_TRUE(l.ok);
  EXPECT_FALSE(l.index.found);
  EXPECT_TRUE(l.index.files.empty());
}
}  // namespace

namespace {
// A file is found under any name MS-DOS takes for it, and under no other:
// the byte after a Shift-JIS lead byte is never a letter to fold.
TEST(PieceIndexReader, FindsAFileByItsNameFoldedAsMsDosFoldsIt) {
  Sandbox box;
  box.write(kPieceIndexName, std::string(kPieceIndexHeading) +
                                 recordLine(1, PieceKind::Room, "ROOM3.LOG", 0, "1994-05-14 22:08:12") +
                                 recordLine(1, PieceKind::Note, "\x8e\xef/\x83\x41.001", 0, "1994-05-14 22:08:12"));
  Loaded l = load(box);
  ASSERT_TRUE(l.ok);
  const struct {
    const char* name;
    bool found;
  } cases[] = {
      {"ROOM3.LOG", true},
      {"room3.log", true},
      {"Room3.Log", true},
      {"room4.log", false},
      {"\x8e\xef/\x83\x41.001", true},   // 趣/ア
      {"\x8e\xef/\x83\x61.001", false},  // 趣/ヂ: its trail byte is no "a"
  };
  for (const auto& c : cases) EXPECT_EQ(marksOf(l.index, c.name) != nullptr, c.found) << c.name;
}
}  // namespace
