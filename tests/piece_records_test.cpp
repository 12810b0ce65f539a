// The cutter's piece index: a record for every piece it writes, whose
// offset is where the piece's first byte lies in its file, for every kind,
// across logs and runs; and an index that cannot be written costs the cut
// nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture_cases.h"
#include "store/piece_index.h"

namespace {
namespace fs = std::filesystem;

// A: a sent mail with the host's questions before it, two telegrams, a
// chat, a topic, a mail, a talk-room visit, a note with a mail sent from
// inside it. B: the room again, and a response added to the note.
const std::string kLogA = logOf(
    "MAIL> w\n宛先 ID: HANAKO\n件名: Re: 日曜日のオフ会 \n本文を入力してください。\n[メール送信]\nsent a\n.\n"
    "電文TARO hello\n"
    "-- 電報が届きました --\ntelegram a\n-- 以上です --\n"
    "-- entering room\n[a] one\n-- exit --\n"
    "Number : 1\nSubject: s\ntopic a\nNEWS>\n"
    "Number : 3\nSender : TARO\nmail a\nMAIN>\n"
    "MAIN>> r\n[Room 12] チェス (3人)\n参加者: JIRO\n\x1b[33m[JIRO] room a\n\x1b[33mbye\n** 退室します **\n"
    "<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: new\nnew body\n[メール送信]\nfrom the note\n.\n"
    "-- SCAN COMPLETED --\n");
const std::string kLogB = logOf(
    "MAIN>> r\n[Room 12] チェス (3人)\n参加者: JIRO\n\x1b[33m[JIRO] room b\n\x1b[33mbye\n** 退室します **\n"
    "<ABC.DEF>\nNote 5  x\n[ BASENOTE ]\nTitle: new\nnew body\nNote 5-1  JIRO\nreply b\n-- SCAN COMPLETED --\n");

std::vector<PieceRecord> recordsOf(const Sandbox& box) {
  std::vector<PieceRecord> out;
  std::string text = box.read(kPiecesFile);
  EXPECT_EQ(text.compare(0, sizeof kPieceIndexHeading - 1, kPieceIndexHeading), 0) << text;
  for (size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
    PieceRecord record;
    if (parsePieceRecord(std::string_view(text).substr(at, nl - at), record)) out.push_back(record);
  }
  return out;
}

void prepare(Sandbox& box) {
  box.write("A.LOG", kLogA, testTime(1994, 5, 14));
  box.write("B.LOG", kLogB, testTime(1994, 5, 15));
}

struct Want {
  PieceKind kind;
  const char* path;
  std::string begins;  ///< the file's bytes at the record's offset
  int day;             ///< of May 1994: the log's date
  const char* note = "";
  const char* to = "";
  std::string subject = "";
};

// The records, in order, of one run of everything over both logs.
std::vector<Want> everyPiece() {
  const std::string stampA = stampLine(1994, 5, 14), stampB = stampLine(1994, 5, 15);
  return {
      {PieceKind::Stamp, "telegram.log", stampA, 14},
      {PieceKind::SentMail, "sendmail.log", stampA + "sent a\r\n", 14, "", "HANAKO", sj("Re: 日曜日のオフ会")},
      {PieceKind::Telegram, "telegram.log", "Telegram send toTARO hello\r\n", 14},
      {PieceKind::Telegram, "telegram.log", "elegram a\r\n", 14},
      {PieceKind::Chat, "chat.log", stampA + "[a] one\r\n", 14},
      {PieceKind::Topic, "topics.log", stampA + "topic a\r\n", 14},
      {PieceKind::Mail, "mail.log", stampA, 14},
      {PieceKind::Room, "room12.log", sj("[JIRO] room a\r\n"), 14},
      {PieceKind::Note, "ABC/DEF.005", "Note 5  x\r\n", 14},
      {PieceKind::SentMail, "sendmail.log", stampA + "from the note\r\n", 14, "ABC/DEF.005"},
      {PieceKind::Stamp, "telegram.log", stampB, 15},
      {PieceKind::Room, "room12.log", sj("[JIRO] room b\r\n"), 15},
      {PieceKind::Note, "ABC/DEF.005", "Note 5-1  JIRO\r\nreply b\r\n", 15},
  };
}

// Every record is of the run `run`, and points at the bytes it should.
void expectRecords(const Sandbox& box, const std::vector<PieceRecord>& got, const std::vector<Want>& want,
                   uint64_t run, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what << "\n" << box.read(kPiecesFile);
  for (size_t i = 0; i < got.size(); ++i) {
    const PieceRecord& r = got[i];
    const Want& w = want[i];
    std::string at = what + ", record " + std::to_string(i);
    EXPECT_EQ(r.run, run) << at;
    EXPECT_EQ(r.kind, w.kind) << at;
    EXPECT_EQ(r.path, w.path) << at;
    EXPECT_EQ(r.date, "1994-05-" + std::to_string(w.day) + " 22:08:12") << at;
    EXPECT_EQ(r.note, w.note) << at;
    EXPECT_EQ(r.to, w.to) << at;
    EXPECT_EQ(r.subject, w.subject) << at;
    std::string file = box.read(r.path);
    ASSERT_LE(r.offset, file.size()) << at;
    // At a line's start, and holding what the piece begins with.
    EXPECT_TRUE(r.offset == 0 || file[r.offset - 1] == '\n') << at;
    EXPECT_EQ(file.compare(r.offset, w.begins.size(), w.begins), 0) << at << ": " << file.substr(r.offset, 60);
  }
}

TEST(PieceIndex, EveryPieceOfEveryKindIsRecordedWhereItBegins) {
  Sandbox box;
  box.write("chat.log", "before\r\n");
  prepare(box);
  ASSERT_EQ(box.run({"-t", "-h", "*.LOG"}).code, 0);
  std::vector<PieceRecord> got = recordsOf(box);
  expectRecords(box, got, everyPiece(), 0, "one run");
  EXPECT_EQ(got[4].offset, 8u) << "after what chat.log held";

  // Cut again, of a run that began after two ledger records: the same
  // pieces, but for the note, which is known now, and a mail in its text
  // that is cut before anything is added to it.
  ASSERT_EQ(box.run({"--again", "-t", "-h", "*.LOG"}).code, 0);
  std::vector<PieceRecord> all = recordsOf(box);
  ASSERT_EQ(all.size(), 2 * got.size());
  std::vector<PieceRecord> second(all.begin() + long(got.size()), all.end());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(second[i].run, 2u) << i;
    EXPECT_GT(second[i].offset, 0u) << i << ": every file had a piece before";
  }
  EXPECT_EQ(second[8].kind, PieceKind::SentMail);
  EXPECT_EQ(second[8].note, "ABC/DEF.005");
  EXPECT_EQ(second[9].kind, PieceKind::Note);
  EXPECT_EQ(box.read(kPiecesFile).find(kPieceIndexHeading, 1), std::string::npos) << "one heading";
}

TEST(PieceIndex, OnlyTheKindsCutAreRecorded) {
  Sandbox box;
  prepare(box);
  ASSERT_EQ(box.run({"--only", "chat,sendmail", "-t", "-h", "*.LOG"}).code, 0);
  std::vector<Want> want;
  // No note file is cut: the mail begun in the note is from none.
  for (Want w : everyPiece())
    if (w.kind == PieceKind::Chat || w.kind == PieceKind::SentMail) {
      w.note = "";
      want.push_back(w);
    }
  expectRecords(box, recordsOf(box), want, 0, "--only");
}

// The host's lines before a sent mail are read back from what the reader
// kept, wherever its blocks of the log begin and end around them.
TEST(PieceIndex, ASentMailsAddresseeAndSubjectWhereverTheLogsBlocksFall) {
  const std::string mail = logOf("MAIL> w\n宛先 ID: \tHANA\bAKO　\n件名：Re: 日曜日\nbody\n[メール送信]\nsent\n.\n");
  const std::string tail = logOf("宛先 ID: OLD\nMAIN> \n");  // a different command's, before the prompt
  // The reader's first block ends at a line end somewhat before 64 KiB:
  // the mail's lines come before it, after it, and on both sides of it.
  for (size_t end = 63800; end < 65600; end += 23) {
    std::string log;
    while (log.size() + 20 < end - tail.size()) log += "filler line 12345\r\n";
    log += std::string(end - tail.size() - log.size() - 2, 'x') + "\r\n" + tail;
    Sandbox box;
    box.write("A.LOG", log + mail + std::string(4000, '.') + "\r\n");
    ASSERT_EQ(box.run({"-h", "A.LOG"}).code, 0);
    std::vector<PieceRecord> got = recordsOf(box);
    ASSERT_EQ(got.size(), 2u) << end;
    EXPECT_EQ(got[1].to, "HANAKO") << end;
    EXPECT_EQ(got[1].subject, sj("Re: 日曜日")) << end;
  }
  // With no question before it, none is taken from a command before.
  Sandbox box;
  box.write("A.LOG", logOf("宛先 ID: OLD\nMAIN>\n[メール送信]\nsent\n.\n"));
  ASSERT_EQ(box.run({"-h", "A.LOG"}).code, 0);
  ASSERT_EQ(recordsOf(box).size(), 2u);
  EXPECT_EQ(recordsOf(box)[1].to, "");
}

// An index that is a directory, or another user's link (as far as a test
// can plant one: any link), is not written through, and one whose calls
// fail is given up; the cut is as without it.
TEST(PieceIndex, AnIndexThatCannotBeWrittenIsSaidOnceAndCostsTheCutNothing) {
  Sandbox plain;
  prepare(plain);
  ASSERT_EQ(plain.run({"-t", "-h", "*.LOG"}).code, 0);
  // Its open, the look at what it opened, its write and its close failing.
  for (const char* planted : {"directory", "link", "index:1", "index:2", "index:3", "index:4"}) {
    Sandbox box;
    prepare(box);
    std::string how = planted;
    if (how == "directory")
      fs::create_directory(box.path(kPiecesFile));
    else if (how == "link")
      fs::create_symlink(box.path("target"), box.path(kPiecesFile));
    RunResult r = how.rfind("index:", 0) == 0 ? box.runWithFault(how, {"-t", "-h", "*.LOG"})
                                              : box.run({"-t", "-h", "*.LOG"});
    EXPECT_EQ(r.code, 0) << planted << "\n" << r.err;
    EXPECT_EQ(box.files(), plain.files()) << planted;
    size_t said = r.err.find(kPiecesFile);
    EXPECT_NE(said, std::string::npos) << planted;
    EXPECT_EQ(r.err.find(kPiecesFile, said + 1), std::string::npos) << planted << ": said once\n" << r.err;
    EXPECT_FALSE(box.exists("target")) << planted;
  }
}
}  // namespace
