// The failures that end a run, and their exit codes. Whoever meets one
// records it and returns it up; run control alone tells the user, closes
// every file and ends the process with its code.
#pragma once
#include <string>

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

struct Failure {
  int code = kExitFin;       ///< the run's exit code; kExitFin while nothing failed
  std::string error;         ///< the line for standard error, when there is one
  std::string screen;        ///< screen text that comes before the files are closed
  bool codeMessage = true;   ///< the code's own screen line ("Cannot open logfile !") ends the run

  bool failed() const { return code != kExitFin; }
};

/// A failure with exit code `code` and a line for standard error.
Failure failureOf(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
