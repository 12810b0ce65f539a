// Run control end to end: the command line, finding and ordering the logs,
// the counts and the exit codes.
#include <gtest/gtest.h>

#include <string>

#include "support/sandbox.h"

namespace {
// Runs the cutter on logs laid out in a Sandbox and compares its exit code, screen text and
// remaining files with what is expected. A test writes the logs, calls box.run with the arguments
// and sometimes a LOG setting, then reads the sandbox back. target builds the heading printed
// before a log is cut, and writeDailyLogs makes logs in bulk and returns the stamp lines
// telegram.log should then hold. A sandbox keeps its state between runs, so where a test runs the
// program twice the order matters: logs entered in the ledger by one run are not cut again by the
// next.
std::string target(const Sandbox& box, const std::string& rel) {
  return "\n<<<Target Logfile is " + box.path(rel) + " >>>\n\n";
}

TEST(RunControl, NoArgumentShowsUsage) {
  Sandbox box;
  RunResult r = box.run({});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kBanner + std::string(kUsage));
  EXPECT_TRUE(box.files().empty());
}

// The rows also fix which complaint wins. With -dx the missing A.LOG goes unmentioned, and with
// SEL the absent format file gives 7 although A.LOG is missing too, where a missing log alone
// gives 4.
TEST(RunControl, ExitCodesOfTheCommandLine) {
  struct Row {
    std::vector<std::string> args;
    int code;
    std::string message;
  } rows[] = {
      {{"-x"}, 5, "Options switch failed !\n"},
      {{"-dx", "A.LOG"}, 5, "Options switch failed !\n"},
      {{"-1"}, 5, "Options switch failed !\n"},
      {{"-\x93"}, 5, "Options switch failed !\n"},
      {{"--help-me"}, 5, "Options switch failed !\n"},
      {{"A", "B", "C"}, 1, "Too many Options !\n"},
      {{"A", "B", "-q", "C"}, 5, "Options switch failed !\n"},  // the wrong letter comes first
      {{"-t"}, 4, "There are no logfile !\n"},
      {{"-"}, 4, "There are no logfile !\n"},
      {{"NONE.LOG"}, 4, "There are no logfile !\n"},
      {{"SEL", "A.LOG"}, 7, "Format file open error !\n"},
  };
  for (const Row& row : rows) {
    // A new, empty sandbox per row keeps the names in the table from matching anything on disk,
    // and lets the last check show that a refused command line creates no file, not even
    // telegram.log.
    Sandbox box;
    RunResult r = box.run(row.args);
    EXPECT_EQ(r.code, row.code) << row.args[0];
    EXPECT_EQ(r.out, kBanner + row.message) << row.args[0];
    EXPECT_TRUE(box.files().empty()) << row.args[0];
  }
}

TEST(RunControl, OptionLettersCombineInAnyCaseAndPlace) {
  for (auto args : std::vector<std::vector<std::string>>{
           {"-dr", "A.LOG"}, {"-DR", "A.LOG"}, {"-d", "-r", "A.LOG"}, {"A.LOG", "-r", "-d"}}) {
    Sandbox box;
    // An empty log is enough to show that -d was read. For -r the exit code has to do: a refused
    // letter would give 5.
    box.write("A.LOG", "");
    RunResult r = box.run(args);
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(box.exists("A.LOG")) << args[0];  // -d took effect
  }
}

TEST(RunControl, OneLogIsCutAndReportedDeleted) {
  Sandbox box;
  box.write("A.LOG", dos("hello\n"));
  // Asked for in small letters but reported as A.LOG: names match without regard to case and are
  // shown as they stand on disk.
  RunResult r = box.run({"-d", "a.log"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kBanner + std::string("1 file(s) found\n") + target(box, "A.LOG") +
                       "Delete:A.LOG\n\nCutted 1 file(s)\nFin.\n");
  // Comparing the whole map shows both that A.LOG is gone and that its text, which belongs to no
  // known section, left nothing beyond the stamp in telegram.log.
  EXPECT_EQ(box.files(), (std::map<std::string, std::string>{{"telegram.log", stampLine()}}));
}

TEST(RunControl, SeveralLogsAreSortedOldestFirstWithoutDeleteLines) {
  Sandbox box;
  // Y and Z share a time and Z is expected first, so a tie does not fall back to ascending names.
  // X is written first but dated a year later, and must come last.
  box.write("X.LOG", "", testTime(1995, 1, 1, 0, 0, 0));
  box.write("Y.LOG", "", testTime(1994, 1, 1, 0, 0, 0));
  box.write("Z.LOG", "", testTime(1994, 1, 1, 0, 0, 0));
  RunResult r = box.run({"-d", "*.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kBanner + std::string("3 file(s) found\nNow Sorting...\n") + target(box, "Z.LOG") +
                       target(box, "Y.LOG") + target(box, "X.LOG") + "\nCutted 3 file(s)\nFin.\n");
  // The stamps follow the cutting order, and no log is left: -d works here even though no Delete
  // line is printed.
  EXPECT_EQ(box.files(), (std::map<std::string, std::string>{
                             {"telegram.log", stampLine(1994, 1, 1, 0, 0, 0) + stampLine(1994, 1, 1, 0, 0, 0) +
                                                  stampLine(1995, 1, 1, 0, 0, 0)}}));
}

TEST(RunControl, ExcludedNamesAreCountedButNeitherCutNorDeleted) {
  Sandbox box;
  // Named outright, the file adds one to both counts, yet no Target heading appears and
  // telegram.log is not created.
  box.write("TOOL.EXE", "x");
  RunResult r = box.run({"-d", "TOOL.EXE"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kBanner + std::string("1 file(s) found\n\nCutted 1 file(s)\nFin.\n"));
  EXPECT_EQ(box.files(), (std::map<std::string, std::string>{{"TOOL.EXE", "x"}}));
}

TEST(RunControl, SearchFindsRegularVisibleFilesOnly) {
  Sandbox box;
  // Both names fit *.LOG, one being a directory and the other starting with a dot, so picking up
  // either would show as something other than code 4.
  box.mkdir("DIR.LOG");
  box.write(".HIDDEN.LOG", "x");
  RunResult r = box.run({"*.LOG"});
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.out, kBanner + std::string("There are no logfile !\n"));
}

TEST(RunControl, LogDirectoryIsSearchedWhenTheStartDirectoryHasNone) {
  // With or without the trailing slash, the heading must read logs/A.LOG with a single slash. The
  // cut result still goes to the start directory, not to logs.
  for (std::string value : {"logs", "logs/"}) {
    Sandbox box;
    box.write("logs/A.LOG", "", testTime(1994, 2, 3, 4, 5, 6));
    RunResult r = box.run({"-d", "*.LOG"}, {"LOG=" + value});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is logs/A.LOG >>>\n\n") +
                         "Delete:A.LOG\n\nCutted 1 file(s)\nFin.\n");
    EXPECT_EQ(box.files(), (std::map<std::string, std::string>{{"telegram.log", stampLine(1994, 2, 3, 4, 5, 6)}}));
  }
  // The pattern holds in the LOG directory as well: B.LOG fits nothing there, so the run ends with
  // 4.
  Sandbox box;
  box.write("logs/A.LOG", "");
  EXPECT_EQ(box.run({"B.LOG"}, {"LOG=logs"}).code, 4);
}

// From the second run on, the start directory holds the cutter's own files,
// which a pattern such as *.LOG names: they must not keep the search from
// the LOG directory. Elsewhere such a name is a log like any other.
TEST(RunControl, TheCuttersOwnFilesDoNotKeepTheSearchFromTheLogDirectory) {
  Sandbox box;
  // The pattern below fits these four names, the small .log ones because case is ignored, so the
  // search has to pass over them by name to reach logs.
  for (const char* own : {"telegram.log", "chat.log", "room12.log", "94-5-14.LZH"}) box.write(own, "kept\r\n");
  box.write("logs/A.LOG", "");
  box.write("logs/chat.log", "");
  RunResult r = box.run({"-d", "*.L??"}, {"LOG=logs"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, kBanner + std::string("2 file(s) found\nNow Sorting...\n\n<<<Target Logfile is logs/A.LOG >>>\n\n") +
                       "\n<<<Target Logfile is logs/chat.log >>>\n\n\nCutted 2 file(s)\nFin.\n");
  EXPECT_FALSE(box.exists("logs/A.LOG"));
  EXPECT_EQ(box.read("chat.log"), "kept\r\n");

  // With no LOG set there is nowhere else to look. The run must end with 4 and not fall back on
  // chat.log, which -d would then delete.
  Sandbox alone;
  alone.write("chat.log", "kept\r\n");
  RunResult none = alone.run({"-d", "*.LOG"});
  EXPECT_EQ(none.code, 4);
  EXPECT_EQ(none.out, kBanner + std::string("There are no logfile !\n"));
  EXPECT_EQ(alone.read("chat.log"), "kept\r\n");
}

TEST(RunControl, APatternWithADirectoryCutsTheLogsFoundThere) {
  Sandbox box;
  box.write("sub/A.LOG", "");
  RunResult r = box.run({"-d", "sub/*.LOG"});
  EXPECT_EQ(r.code, 0);
  // The heading carries the path with its directory, while the Delete line gives the bare file
  // name.
  EXPECT_EQ(r.out, kBanner + std::string("1 file(s) found\n") + target(box, "sub/A.LOG") +
                       "Delete:A.LOG\n\nCutted 1 file(s)\nFin.\n");
  EXPECT_FALSE(box.exists("sub/A.LOG"));

  Sandbox other;
  other.write("elsewhere/B.LOG", "");
  RunResult abs = other.run({other.path("elsewhere") + "/*.LOG"}, {}, "");
  EXPECT_EQ(abs.code, 0);
  EXPECT_NE(abs.out.find("<<<Target Logfile is " + other.path("elsewhere/B.LOG") + " >>>"), std::string::npos);
}

// Each log a different line, so that the ledger tells them apart, and its
// own minute, newest first by name, so that the order is the sort's.
std::string writeDailyLogs(Sandbox& box, int from, int to) {
  std::string stamps;
  for (int i = to - 1; i >= from; --i) {
    // For i = 256 this writes L9744.LOG, holding x256 and dated 04:16 on 1 May.
    box.write("L" + std::to_string(10000 - i) + ".LOG", "x" + std::to_string(i) + "\r\n",
              testTime(1994, 5, 1, 0, 0, 0) + i * 60);
  }
  // Oldest first, as the cutter should write them. A day has 1440 minutes, so i = 1499 gives 2
  // May, 00:59.
  for (int i = from; i < to; ++i) stamps += stampLine(1994, 5, 1 + i / 1440, i / 60 % 24, i % 60, 0);
  return stamps;
}

TEST(RunControl, AtMost256LogsNotCutBeforeAreCutWithoutAll) {
  Sandbox box;
  std::string stamps = writeDailyLogs(box, 0, 256);
  // Without -d the logs stay in place, so the next run finds them again and has to tell from the
  // ledger that they are done.
  RunResult r = box.run({"*.LOG"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.out.find("256 file(s) found\n"), std::string::npos);
  EXPECT_NE(r.out.find("\nCutted 256 file(s)\nFin.\n"), std::string::npos);

  // telegram.log, which the first run made, is no log and counts nowhere;
  // the 256 in the ledger cost nothing.
  stamps += writeDailyLogs(box, 256, 257);
  RunResult one = box.run({"*.LOG"});
  EXPECT_EQ(one.code, 0) << one.err;
  EXPECT_NE(one.out.find("257 file(s) found\n"), std::string::npos);
  EXPECT_NE(one.out.find("\nCutted 1 file(s)\nFin.\n"), std::string::npos);
  EXPECT_EQ(box.read("telegram.log"), stamps);

  Sandbox many;
  writeDailyLogs(many, 0, 257);
  // LOG=. offers the same logs a second time through the LOG directory. The exact comparisons
  // below show that the refusal is still reported just once.
  RunResult over = many.run({"-d", "*.LOG"}, {"LOG=."});
  EXPECT_EQ(over.code, 4);
  EXPECT_EQ(over.out, kBanner + std::string("There are no logfile !\n"));
  EXPECT_EQ(over.err,
            "snipwell: 257 logs match *.LOG and 257 of them are to be cut; at most 256 are cut in one run unless "
            "--all is given\n");
  // This is the oldest log, the first in cutting order. That it survives -d shows the run is
  // refused before any log is deleted.
  EXPECT_TRUE(many.exists("L10000.LOG"));
  // --again asks the ledger nothing, so every log counts.
  RunResult again = box.run({"--again", "*.LOG"});
  EXPECT_EQ(again.code, 4);
  EXPECT_NE(again.err.find("257 of them are to be cut"), std::string::npos) << again.err;
}

TEST(RunControl, AllCutsYearsOfLogsInOrderAndALaterRunOnlyTheNewOnes) {
  Sandbox box;
  std::string stamps = writeDailyLogs(box, 0, 1300);
  RunResult first = box.run({"--all", "*.LOG"});
  EXPECT_EQ(first.code, 0) << first.err;
  EXPECT_NE(first.out.find("\nCutted 1300 file(s)\nFin.\n"), std::string::npos);
  EXPECT_EQ(box.read("telegram.log"), stamps);

  // 1500 logs are found now, but the limit of 256 applies to the 200 still to be cut, so --all is
  // not needed.
  stamps += writeDailyLogs(box, 1300, 1500);
  RunResult rest = box.run({"*.LOG"});
  EXPECT_EQ(rest.code, 0) << rest.err;
  EXPECT_NE(rest.out.find("1500 file(s) found\n"), std::string::npos);
  EXPECT_NE(rest.out.find("\nCutted 200 file(s)\nFin.\n"), std::string::npos);
  EXPECT_EQ(box.read("telegram.log"), stamps);

  // The same 1500 logs in a single run must give the same telegram.log as the two runs above.
  Sandbox all;
  std::string allStamps = writeDailyLogs(all, 0, 1500);
  RunResult r = all.run({"--all", "-d", "*.LOG"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(all.read("telegram.log"), allStamps);
  EXPECT_EQ(all.files().size(), 1u);  // every log was cut and deleted
}
}  // namespace
