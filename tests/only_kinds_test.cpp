// --only and the kinds the ledger records: one kind cut now, the rest
// later, and every piece of a log written once, as one plain run would.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "board_cases.h"
#include "run/ledger.h"

namespace {
using Files = std::map<std::string, std::string>;

const std::string kChat = "-- entering room\n[a] one\n[b] two\n-- exit --\n";
const std::string kTopic = "Number : 12\nSubject: x\n雨の日\nNEWS>\n";
const std::string kBoard = "<ABC.DEF>\nNote 5    TARO      94/05/10 21:03\n[ BASENOTE ]\nTitle: x\nbody\n-- SCAN COMPLETED --\n";
const std::string kMoreBoard = "<ABC.DEF>\nNote 6    JIRO      94/05/11 08:15\n[ BASENOTE ]\nTitle: y\nmore\n-- SCAN COMPLETED --\n";
// Chat, board and topic in one log, so that a run for one kind has to pass over pieces of the
// others on both sides.
const std::string kLog = logOf(kChat + kBoard + kTopic);

// What one plain run of `log` leaves, the log aside.
Files plainRun(const std::string& log) {
  // A sandbox of its own keeps the expected files free of anything the tested runs left behind.
  Sandbox box;
  box.write("A.LOG", log);
  EXPECT_EQ(box.run({"A.LOG"}).code, 0);
  Files files = box.files();
  files.erase("A.LOG");
  return files;
}

// Takes the map by value, so the caller's own copy keeps the log.
Files withoutLog(Files files) {
  files.erase("A.LOG");
  return files;
}

TEST(OnlyKinds, BoardsFirstThenAPlainRunCutsTheRestOnce) {
  Sandbox box;
  box.write("A.LOG", kLog);
  RunResult boards = box.run({"--only", "boards", "A.LOG"});
  ASSERT_EQ(boards.code, 0) << boards.err;
  Files all = plainRun(kLog);
  // The note's file stands alone here although a ledger record exists, so files() does not list
  // the ledger.
  EXPECT_EQ(withoutLog(box.files()), (Files{{"ABC/DEF.005", all.at("ABC/DEF.005")}}));
  ASSERT_EQ(ledgerRecords(box).size(), 1u);
  // The last 12 characters are the tab, "only:" and "boards": 1 + 5 + 6. The kinds thus end the
  // record.
  EXPECT_EQ(ledgerRecords(box)[0].substr(ledgerRecords(box)[0].size() - 12), "\tonly:boards");

  // The screen tells only what is cut.
  EXPECT_EQ(boards.out.find("Found chat log"), std::string::npos) << boards.out;
  EXPECT_EQ(boards.out.find("Found Topic"), std::string::npos) << boards.out;
  RunResult rest = box.run({"A.LOG"});
  ASSERT_EQ(rest.code, 0) << rest.err;
  EXPECT_NE(rest.out.find("Found chat log"), std::string::npos) << rest.out;
  EXPECT_EQ(rest.out.find("New BaseNote"), std::string::npos) << rest.out;
  // Two partial runs must add up to one plain run, byte for byte; a piece cut twice would show as
  // a longer file.
  EXPECT_EQ(withoutLog(box.files()), all);
  ASSERT_EQ(ledgerRecords(box).size(), 2u);
  // The second record names the six kinds this run cut, not all seven, because boards were done
  // before.
  EXPECT_NE(ledgerRecords(box)[1].find("\tonly:telegram,chat,topics,mail,sendmail,talk"), std::string::npos);

  // Neither record covers every kind alone. The two together must make the log known, or this run
  // would append the chat a second time.
  RunResult again = box.run({"A.LOG"});
  EXPECT_NE(again.out.find("Already cut on "), std::string::npos) << again.out;
  EXPECT_NE(again.out.find("\nCutted 0 file(s)\n"), std::string::npos) << again.out;
  EXPECT_EQ(withoutLog(box.files()), all);
}

TEST(OnlyKinds, AgainOnlyBoardsChangesNothingButTheBoardDirectories) {
  Sandbox box;
  box.write("A.LOG", kLog);
  ASSERT_EQ(box.run({"A.LOG"}).code, 0);
  Files all = box.files();
  // The board, fixed by hand: gone, to be cut again.
  std::remove(box.path("ABC/DEF.005").c_str());
  // Without --only, --again would cut the chat and topics once more and append them to their
  // files. Equal files afterwards show that the note came back and the rest stayed untouched.
  RunResult r = box.run({"--again", "--only", "boards", "A.LOG"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(box.files(), all);
  // The log is known for every kind, so a plain run passes over it.
  EXPECT_NE(box.run({"A.LOG"}).out.find("Already cut on "), std::string::npos);
  EXPECT_EQ(box.files(), all);
}

// Each kind goes on from where its own last cut ended.
TEST(OnlyKinds, AGrownLogIsCutForEachKindFromWhereItsLastCutEnded) {
  // The grown log begins with the very bytes of the first one, with a second capture behind them.
  const std::string grown = kLog + logOf(kMoreBoard + kChat);
  Files all = plainRun(grown);
  // Both ways round: with boards first, the boards go on from the old end while the other kinds
  // start at the beginning; with chat and topics first, the boards are among those that start
  // there.
  for (const char* first : {"boards", "chat,topics"}) {
    Sandbox box;
    box.write("A.LOG", kLog);
    ASSERT_EQ(box.run({"--only", first, "A.LOG"}).code, 0) << first;
    box.write("A.LOG", grown);
    // The kinds now start at different places, which the dry run tells with "; then ". It has to
    // come before the real run, which brings every kind to the same end.
    RunResult dry = box.run({"--dry-run", "A.LOG"});
    EXPECT_NE(dry.out.find("; then "), std::string::npos) << dry.out;
    RunResult rest = box.run({"A.LOG"});
    ASSERT_EQ(rest.code, 0) << rest.err;
    Files files = withoutLog(box.files());
    // Stamps and rooms in another order are the same pieces; the files
    // of one kind are the same bytes.
    EXPECT_EQ(files.at("ABC/DEF.005"), all.at("ABC/DEF.005")) << first;
    EXPECT_EQ(files.at("ABC/DEF.006"), all.at("ABC/DEF.006")) << first;
    EXPECT_EQ(files.at("topics.log"), all.at("topics.log")) << first;
    EXPECT_EQ(files.at("chat.log"), all.at("chat.log")) << first;
    EXPECT_EQ(files.at("telegram.log"), all.at("telegram.log")) << first;
    // The count catches a file beyond those compared by name.
    EXPECT_EQ(files.size(), all.size()) << first;
  }
}

TEST(OnlyKinds, DeleteKeepsALogNotCutForEveryKind) {
  Sandbox box;
  box.write("A.LOG", kLog);
  // Keeping the log is no failure: the code stays 0 and a message tells why. Deleting it now would
  // lose the chat and topics for good.
  RunResult boards = box.run({"-d", "--only", "boards", "A.LOG"});
  EXPECT_EQ(boards.code, 0);
  EXPECT_EQ(boards.err, "snipwell: 1 log(s) kept in spite of -d: they are not cut for every kind yet (--only boards)\n");
  EXPECT_TRUE(box.exists("A.LOG"));
  RunResult rest = box.run({"-d", "A.LOG"});
  EXPECT_EQ(rest.code, 0);
  EXPECT_EQ(rest.err, "");
  EXPECT_FALSE(box.exists("A.LOG"));
  // The log is gone by now, so the files compare without taking it out first.
  EXPECT_EQ(box.files(), plainRun(kLog));
}

TEST(OnlyKinds, AWrongListEndsTheRunAsAWrongOptionDoes) {
  const std::string kinds = "telegram, chat, topics, mail, sendmail, boards, talk";
  // An unknown kind is named after "; not". An empty list, an empty item after a comma and a
  // missing list have nothing to name, so their message stops at the kinds.
  struct Row {
    std::vector<std::string> args;
    std::string err;
  } rows[] = {
      {{"--only", "boards,notes", "A.LOG"}, "--only takes a comma list of the kinds " + kinds + "; not notes"},
      {{"--only", "", "A.LOG"}, "--only takes a comma list of the kinds " + kinds},
      {{"--only", "boards,", "A.LOG"}, "--only takes a comma list of the kinds " + kinds},
      {{"A.LOG", "--only"}, "--only takes a comma list of the kinds " + kinds},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", kLog);
    RunResult r = box.run(row.args);
    EXPECT_EQ(r.code, 5) << row.args[1];
    EXPECT_EQ(r.out, kBanner + std::string("Options switch failed !\n"));
    EXPECT_EQ(r.err, "snipwell: " + row.err + "\n");
    // The one file is the log itself: a wrong list must end the run before anything is cut.
    EXPECT_EQ(box.files().size(), 1u);
  }
}

// Ledgers written before --only hold no kinds: their logs count as cut for
// every kind.
TEST(OnlyKinds, LedgerRecordsWithAndWithoutKinds) {
  // The kinds are a sixth field behind the path. Without it all kinds are set; with
  // "only:boards,chat" exactly those two bits are. An unknown kind or an empty list spoils the
  // whole line, so it is no record, rather than one with fewer kinds.
  struct Row {
    const char* line;
    bool record;
    uint8_t kinds;
    const char* path;
  } rows[] = {
      {"0123456789abcdef\t12\t1994-05-14 22:08:12\t2026-12-19 21:40:02\t/a/A.LOG", true, kAllCutKinds, "/a/A.LOG"},
      {"0123456789abcdef\t12\t1994-05-14 22:08:12\t2026-12-19 21:40:02\t/a/A.LOG\tonly:boards,chat", true,
       kCutBoards | kCutChat, "/a/A.LOG"},
      {"0123456789abcdef\t12\t1994-05-14 22:08:12\t2026-12-19 21:40:02\t/a/A.LOG\tonly:notes", false, 0, ""},
      {"0123456789abcdef\t12\t1994-05-14 22:08:12\t2026-12-19 21:40:02\t/a/A.LOG\tonly:", false, 0, ""},
  };
  for (const Row& row : rows) {
    LedgerEntry entry;
    EXPECT_EQ(parseLedgerLine(row.line, std::strlen(row.line), entry), row.record) << row.line;
    // The entry's fields are checked for records alone; the kinds and path of the other rows are
    // fillers.
    if (!row.record) continue;
    EXPECT_EQ(entry.kinds, row.kinds) << row.line;
    EXPECT_EQ(entry.path, row.path) << row.line;
    EXPECT_EQ(entry.size, 12u);
  }
}
}  // namespace
