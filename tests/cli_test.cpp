// The command line as a Linux user meets it: --help, --version, and the
// hint when the shell expanded the log pattern.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/sandbox.h"

namespace {
const std::string kUsageLines = kUsage;

const std::string kQuoteHint =
    "snipwell: more than two file arguments; quote the log pattern, as in snipwell '*.LOG'\n";

TEST(Help, ShowsTheUsageLinesAndEveryFileWritten) {
  Sandbox box;
  box.write("A.LOG", dos("hello\n"));
  RunResult r = box.run({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.rfind(kUsageLines, 0), 0u) << r.out;  // first, and no banner
  for (const char* word : {"telegram.log", "chat.log", "topics.log", "mail.log", "sendmail.log",
                           ".lzh", "room12.log", ".snipwell-ledger", ".snipwell-lock", "--dry-run", "--summary",
                           "--again", "--version", "FORMAT", "$LOG", "$HANDLE"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
  EXPECT_EQ(box.files(), (std::map<std::string, std::string>{{"A.LOG", dos("hello\n")}}));  // nothing cut
}

TEST(Help, VersionIsTheProjectVersion) {
  Sandbox box;
  RunResult r = box.run({"--version"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "snipwell " SNIPWELL_VERSION "\n");
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(box.files().empty());
}

TEST(Help, AnswersWhereverItStandsOnTheCommandLine) {
  struct Row {
    std::vector<std::string> args;
    bool help;
  } rows[] = {
      {{"-d", "--version"}, false},
      {{"A.LOG", "--help"}, true},
      {{"-x", "--version"}, false},          // before the wrong letter could end the run
      {{"A", "B", "C", "--help"}, true},     // and before a third file argument could
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", "");
    RunResult r = box.run(row.args);
    EXPECT_EQ(r.code, 0) << row.args[1];
    if (row.help)
      EXPECT_EQ(r.out.rfind(kUsageLines, 0), 0u) << r.out;
    else
      EXPECT_EQ(r.out, "snipwell " SNIPWELL_VERSION "\n");
    EXPECT_FALSE(box.exists("telegram.log")) << row.args[1];  // no log was cut, -d deleted nothing
    EXPECT_TRUE(box.exists("A.LOG"));
  }
}

TEST(Help, OtherDoubleDashArgumentsAreWrongOptionLetters) {
  for (const char* arg : {"--helpx", "--HELP", "--versions", "--", "-help", "--help=all"}) {
    Sandbox box;
    RunResult r = box.run({arg, "A.LOG"});
    EXPECT_EQ(r.code, 5) << arg;
    EXPECT_EQ(r.out, kBanner + std::string("Options switch failed !\n")) << arg;
    EXPECT_EQ(r.err, "") << arg;
  }
}

TEST(QuoteHint, ExpandedPatternIsToldOnStandardError) {
  Sandbox box;
  for (const char* name : {"A.LOG", "B.LOG", "C.LOG"}) box.write(name, dos("hello\n"));
  // What the shell makes of an unquoted *.LOG.
  RunResult r = box.run({"-d", "A.LOG", "B.LOG", "C.LOG"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kBanner + std::string("Too many Options !\n"));
  EXPECT_EQ(r.err, kQuoteHint);
  EXPECT_EQ(box.files().size(), 3u);  // nothing cut, nothing deleted
}

TEST(QuoteHint, OnlyForTooManyFileArguments) {
  struct Row {
    std::vector<std::string> args;
    int code;
  } rows[] = {
      {{"A", "B", "-q", "C"}, 5},  // the wrong letter ends the run first
      {{"A", "B"}, 7},
      {{"NONE.LOG"}, 4},
  };
  for (const Row& row : rows) {
    Sandbox box;
    RunResult r = box.run(row.args);
    EXPECT_EQ(r.code, row.code) << row.args[0];
    EXPECT_EQ(r.err.find("quote"), std::string::npos) << row.args[0];
  }
}
}  // namespace
