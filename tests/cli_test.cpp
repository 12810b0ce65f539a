// The command line as a Linux user meets it: --help, --version, and the
// hint when the shell expanded the log pattern.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "run/options.h"
#include "support/sandbox.h"

namespace {
// Runs the program on command lines that mostly end before a log is cut, and compares exit codes,
// standard output and standard error with the expected texts. Each test or table row gets a fresh
// Sandbox, so nothing one run leaves can change the next. The two streams carry different things:
// the banner and the short screen message go to standard output, the advice starting with
// "snipwell: " goes to standard error. Where a log is present, the tests also look for it
// afterwards, because a refused command line must not delete it.
const std::string kOurUsage = "snipwell [-derht] [OPTION...] [FORMAT] LOGFILE\n";

const std::string kQuoteHint =
    "snipwell: more than two file arguments; quote the log pattern, as in snipwell '*.LOG'\n";

TEST(Help, ShowsTheUsageLinesAndEveryFileWritten) {
  Sandbox box;
  box.write("A.LOG", dos("hello\n"));
  RunResult r = box.run({"--help"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  // With a start position of 0, rfind can match only at index 0, so this is a "starts with" test;
  // a banner printed before the usage would make it fail.
  ASSERT_EQ(r.out.rfind(kOurUsage, 0), 0u) << r.out;  // first, and no banner
  EXPECT_EQ(r.out.find("prompt>"), std::string::npos);  // one usage: the old one is a plain run's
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
  // SNIPWELL_VERSION has to be a string literal, since it is joined with its neighbours at compile
  // time.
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
  // args[1] labels the failures, so a row needs at least two arguments. Code 0 is the point of the
  // last two rows: -x alone would end with 5, and three file arguments with 1.
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", "");
    RunResult r = box.run(row.args);
    EXPECT_EQ(r.code, 0) << row.args[1];
    if (row.help)
      EXPECT_EQ(r.out.rfind(kOurUsage, 0), 0u) << r.out;
    else
      EXPECT_EQ(r.out, "snipwell " SNIPWELL_VERSION "\n");
    EXPECT_FALSE(box.exists("telegram.log")) << row.args[1];  // no log was cut, -d deleted nothing
    EXPECT_TRUE(box.exists("A.LOG"));
  }
}

// The screen keeps its line and the code 5; standard error names the option.
TEST(Help, AWrongOptionIsNamedWithTheNearestKnownOne) {
  // A row's err leaves out the "snipwell: " prefix and the line end, which the loop adds. In
  // "-help" the letters h and e are known, so l is the first one reported.
  struct Row {
    const char* arg;
    const char* err;
  } rows[] = {
      {"--dryrun", "unknown option --dryrun; did you mean --dry-run?"},
      {"--helpx", "unknown option --helpx; did you mean --help?"},
      {"--HELP", "unknown option --HELP; did you mean --help?"},
      {"--versions", "unknown option --versions; did you mean --version?"},
      {"--help=all", "unknown option --help=all; did you mean --help?"},
      {"--al", "unknown option --al; did you mean --all?"},
      {"--date-from-names", "unknown option --date-from-names; did you mean --date-from-name?"},
      {"--frobnicate", "unknown option --frobnicate; snipwell --help lists the options"},
      {"--", "unknown option --; snipwell --help lists the options"},
      {"-help", "unknown option letter l in -help; did you mean --help?"},
      {"-dx", "unknown option letter x in -dx; the letters are d, e, r, h and t"},
  };
  for (const Row& row : rows) {
    Sandbox box;
    box.write("A.LOG", dos("hello\n"));
    RunResult r = box.run({row.arg, "A.LOG"});
    EXPECT_EQ(r.code, 5) << row.arg;
    EXPECT_EQ(r.out, kBanner + std::string("Options switch failed !\n")) << row.arg;
    EXPECT_EQ(r.err, "snipwell: " + std::string(row.err) + "\n") << row.arg;
    // The row "-dx" matters most here: d is a valid letter and is read before the wrong x, yet the
    // log must still be there.
    EXPECT_TRUE(box.exists("A.LOG")) << row.arg;
  }
}

// A user who mistypes an option added later is pointed at it too.
TEST(Help, ListsEveryLongOption) {
  Sandbox box;
  std::string help = box.run({"--help"}).out;
  for (const LongOption& option : longOptions()) {
    // Two spaces in front tie the match to an entry of the option list, not to a mention after a
    // single space in running text. The argument is tested first because an option may have none.
    std::string shown = "  " + std::string(option.name) + (option.argument ? " " + std::string(option.argument) : "");
    EXPECT_NE(help.find(shown), std::string::npos) << option.name;
  }
}

// The screen keeps "There are no logfile !" and the code 4; standard error
// says what to fix.
TEST(NoLog, TheMessageNamesWhatWasSearchedAndWhy) {
  struct Row {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string err;  ///< DIR stands for the start directory
  } rows[] = {
      {"a missing log, $LOG unset", {"NONE.LOG"}, {},
       "no log matches NONE.LOG in DIR\n$LOG is not set, so no other directory was searched\n"},
      {"$LOG that does not exist", {"*.LOG"}, {"LOG=/nonexistent"},
       "no log matches *.LOG in DIR\n$LOG is /nonexistent, which does not exist\n"},
      {"$LOG that is a file", {"*.LOG"}, {"LOG=notes.txt"},
       "no log matches *.LOG in DIR\n$LOG is notes.txt, which is not a directory\n"},
      {"$LOG searched too", {"*.LOG"}, {"LOG=logs"},
       "no log matches *.LOG in DIR\nno log matches *.LOG in DIR/logs/\n"},
      {"a pattern with a directory", {"logs/*.LOG"}, {},
       "no log matches logs/*.LOG in DIR/logs/\n$LOG is not set, so no other directory was searched\n"},
      {"a directory that is not there", {"nodir/*.LOG"}, {},
       "cannot search DIR/nodir/ for nodir/*.LOG: No such file or directory\n"
       "$LOG is not set, so no other directory was searched\n"},
      {"a directory given as the log", {"logs"}, {},
       "logs is a directory, not a log; name the logs in it, as in snipwell 'logs/*.LOG'\n"},
      {"a pipe given as the log", {"fifo"}, {}, "fifo is not a regular file, so it is no log\n"},
      {"only the cutter's own files", {"*.log"}, {},
       "no log matches *.log in DIR\n1 file(s) that match are the cutter's own files, never cut as logs\n"
       "$LOG is not set, so no other directory was searched\n"},
  };
  // Every row meets the same directory: an empty logs/, a plain notes.txt and a pipe. Only the
  // arguments and $LOG decide which message comes out.
  for (const Row& row : rows) {
    Sandbox box;
    box.mkdir("logs");
    box.write("notes.txt", "x");
    // Written for this one row, so that the count of the cutter's own files is exactly 1 there and
    // the other rows expect no such line.
    if (row.args[0] == "*.log") box.write("chat.log", "kept\r\n");
    ASSERT_EQ(mkfifo(box.path("fifo").c_str(), 0600), 0);
    RunResult r = box.run(row.args, row.env);
    EXPECT_EQ(r.code, 4) << row.what;
    EXPECT_EQ(r.out, kBanner + std::string("There are no logfile !\n")) << row.what;
    std::string err;
    std::string want = row.err;
    // The search resumes behind the inserted path, so a sandbox directory whose own name contains
    // "DIR" is not replaced again.
    for (size_t at = 0; (at = want.find("DIR", at)) != std::string::npos; at += box.dir().size())
      want.replace(at, 3, box.dir());
    // Puts the prefix before each line: "a\nb\n" becomes "snipwell: a\nsnipwell: b\n". Every err
    // text in the table must end in a line end, because the loop uses the position of the next one
    // to move on.
    for (size_t at = 0; at < want.size();) {
      size_t end = want.find('\n', at);
      err += "snipwell: " + want.substr(at, end + 1 - at);
      at = end + 1;
    }
    EXPECT_EQ(r.err, err) << row.what;
  }
}

TEST(QuoteHint, ExpandedPatternIsToldOnStandardError) {
  Sandbox box;
  for (const char* name : {"A.LOG", "B.LOG", "C.LOG"}) box.write(name, dos("hello\n"));
  // What the shell makes of an unquoted *.LOG.
  RunResult r = box.run({"-d", "A.LOG", "B.LOG", "C.LOG"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.out, kBanner + std::string("Too many Options !\n"));
  // Compared whole, so the hint must be the only thing on standard error.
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
  // The sandbox stays empty, so no file named in the rows exists. Two file arguments are still a
  // legal FORMAT and LOGFILE, and a single missing log gets the advice of the NoLog tests; neither
  // may mention quoting.
  for (const Row& row : rows) {
    Sandbox box;
    RunResult r = box.run(row.args);
    EXPECT_EQ(r.code, row.code) << row.args[0];
    EXPECT_EQ(r.err.find("quote"), std::string::npos) << row.args[0];
  }
}
}  // namespace
