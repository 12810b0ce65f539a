// The ends of a run. quit prints the message of its code, closes every open
// file of the run's store and exits.
#pragma once

struct Store;

enum ExitCode {
  kExitFin = 0,              ///< "Fin."
  kExitTooManyOptions = 1,   ///< "Too many Options !"
  kExitCannotOpenLog = 2,    ///< "Cannot open logfile !"
  kExitFileEnd = 3,          ///< "FileEND !!"
  kExitNoLogFile = 4,        ///< "There are no logfile !"
  kExitOptionsFailed = 5,    ///< "Options switch failed !"
  kExitLogReadError = 6,     ///< "Logfile read error !"
  kExitFormatFileError = 7,  ///< "Format file open error !"
};

[[noreturn]] void quit(int code);

/// The store whose files quit and closeEveryFile close: the run's, told by
/// its entry point before any file is opened. (A failure deep in a pass
/// still ends the run from there; once failures are returned up, run
/// control closes its own store and this goes.)
void closeOnQuit(Store* store);

/// Closes every open file, writing what was held back of each. A file that
/// lost data is named on standard error, whatever else ends the run; the
/// result is the code its owner fails with, 0 when nothing was lost.
int closeEveryFile();

/// The seven lines of command syntax; exit 0.
[[noreturn]] void usage();

/// The seven lines alone, for --help.
void printUsage();

/// The banner, printed first by every run.
void printBanner();
