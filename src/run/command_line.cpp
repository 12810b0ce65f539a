// The command line of a run: --help and --version answer before anything
// else, --html and --export instead of a cut; otherwise the banner, the options, the
// format file and the log run.
#include <cstring>
#include <string>

#include "platform/screen.h"
#include "run/board_list.h"
#include "run/export_option.h"
#include "run/run_mark.h"
#include "run/html_option.h"
#include "run/log_table.h"
#include "run/options.h"
#include "run/quit.h"
#include "run/run.h"

namespace {
// Follows the seven usage lines.
const char kHelp[] =
    "\n"
    "snipwell [-derht] [--dry-run] [--summary] [--again] [--archiver PROGRAM]\n"
    "         [FORMAT] LOGFILE\n"
    "  LOGFILE        a log, or a pattern with * and ? (quote it: '*.LOG'),\n"
    "                 looked for here, then in the directory named by $LOG\n"
    "  FORMAT         with two file arguments: FORMAT.fmt lists the board\n"
    "                 headers to keep, one per line\n"
    "  $HANDLE        your handle, for -t\n"
    "  --dry-run      show what a run would do with each log, and do nothing\n"
    "  --summary      end with a table of what was cut\n"
    "  --again        cut logs the ledger says were cut before\n"
    "  --archiver PROGRAM\n"
    "                 pack old notes with PROGRAM (run as PROGRAM a ARCHIVE\n"
    "                 FILE) instead of the built-in LZH writer\n"
    "  --html DIR     write a site of the files cut here into DIR, for a\n"
    "                 browser (UTF-8); DIR/index.html is its start\n"
    "  --export FORMAT DIR\n"
    "                 write the files cut here into DIR for other tools:\n"
    "                 text (UTF-8 files), mbox (mail) or jsonl (pieces)\n"
    "  --help         show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Files written, always appended to, in the current directory (Shift-JIS):\n"
    "  telegram.log   telegrams sent and received\n"
    "  chat.log       chat-room talk\n"
    "  topics.log     topics read\n"
    "  mail.log       mail received\n"
    "  sendmail.log   mail sent\n"
    "  BOARD/NAME.005 one directory per board, one note file per base note\n"
    "  94-5-14.lzh    old files of changed notes, an LZH archive named\n"
    "                 after the log's date\n"
    "  room12.log     with -t, one file per talk room\n"
    "  .snipwell-ledger\n"
    "                 the logs cut here, which later runs pass over\n"
    "  .snipwell-lock the file a run locks, so that runs here take turns\n"
    "\n"
    "Exit codes and more: man snipwell\n";

// Only these exact arguments are special: any other "--..." is an option
// argument whose second "-" is a wrong letter, as it always was.
bool answerHelpOrVersion(int argc, char** argv) {
  // Every argument is looked at, even one that follows --archiver, and the first match decides:
  // "--version --help" prints the version alone.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      // The usage lines have to come first, since kHelp is written to continue them.
      printUsage();
      screenPrint(kHelp);
      return true;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      screenPrint("snipwell " SNIPWELL_VERSION "\n");
      return true;
    }
  }
  return false;
}
}  // namespace

// Returns the exit code of the run. The arguments are only sorted in the loop; files are opened
// after it, so a wrong option at the end still stops the run before the format file is read.
int runCommandLine(Run& run, int argc, char** argv) {
  if (answerHelpOrVersion(argc, argv)) return 0;
  // The code has no value until the call sets it, so it is read only when the call returns true.
  if (int code; answerHtmlExport(run.store, argc, argv, code)) return code;
  if (int code; answerFormatExport(run.store, argc, argv, code)) return code;
  printBanner();
  if (!run.store.recordStart()) {
    errorLine("cannot tell the current directory");
    return kExitCannotOpenLog;
  }
  // No arguments at all counts as a question, not an error: usage and exit code 0.
  if (argc < 2) {
    printUsage();
    return 0;
  }
  run.commandHash = commandHash(argc, argv);

  // Which one is the log is known only after the loop: a single file argument is the log, but of
  // two the first names the format file.
  std::string first, second;
  // Needed because second is filled from first below, after which it no longer tells whether two
  // names were given.
  bool listWanted = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // Has to be tried before the test for "-", which would hand long options to setOptions as
    // letters.
    if (setLongOption(run.modes, arg)) {
      continue;
    } else if (std::strcmp(arg, "--archiver") == 0) {
      // The end is tested first, as argv[argc] is null and must not be looked into. The next
      // argument is taken whatever it begins with: "--archiver -d" names "-d" as the program.
      if (i + 1 == argc || argv[i + 1][0] == '\0')
        return quit(run.store, failureOf(kExitOptionsFailed, "--archiver needs the name of the archiver to run"));
      run.options.archiver = argv[++i];
    } else if (arg[0] == '-') {
      if (!setOptions(run.options, arg)) return quit(run.store, kExitOptionsFailed);
    } else if (first.empty()) {
      // Empty means not yet given, so an empty argument here leaves the place free for the next
      // name.
      first = arg;
    } else if (second.empty()) {
      second = arg;
      listWanted = true;
    } else {
      // Mostly a log pattern that the shell expanded before we saw it.
      return quit(run.store, failureOf(kExitTooManyOptions,
                              "more than two file arguments; quote the log pattern, as in snipwell '*.LOG'"));
    }
  }
  // "A.LOG" alone cuts A.LOG without a list; "SEL A.LOG" reads SEL.fmt, then cuts A.LOG.
  if (second.empty()) second = first;
  if (listWanted) {
    // A failed load can leave some entries in run.boards, so the run must end here before cutLogs
    // uses them.
    if (Failure failure = loadBoardList(run.store, run.boards, first.c_str()); failure.failed()) return quit(run.store, failure);
  }
  return cutLogs(run, second.c_str());
}
