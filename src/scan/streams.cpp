#include "scan/streams.h"

#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/screen.h"
#include "run/log_table.h"
#include "run/options.h"
#include "run/quit.h"
#include "text/stamp.h"

TextFile logStream;
TextFile captureStream;
TextFile sideStream;

namespace {
[[noreturn]] void lost(const TextFile& file, const char* what) {
  errorLine("cannot %s %s: %s", what, file.path.c_str(), std::strerror(file.error ? file.error : EIO));
  quit(file.failureCode);
}
}  // namespace

void openCapture(TextFile& stream, const char* name, int failCode) {
  if (!openForAppend(stream, name)) {
    errorLine("cannot open %s: %s", name, std::strerror(errno));
    quit(failCode);
  }
  stream.failureCode = failCode;
  // The log itself under another name (a link, a second path to the start
  // directory): appended to, it would be read back as it grows, for ever.
  if (isOpen(logStream) && stream.device == logStream.device && stream.inode == logStream.inode) {
    errorLine("%s is the log being cut; nothing is appended to it", name);
    quit(failCode);
  }
}

void put(TextFile& stream, const char* text) {
  if (!writeText(stream, text)) lost(stream, "write");
}

void keepLine(TextFile& stream, const char* line, const char* echoPrefix) {
  put(stream, line);
  if (runOptions.displayLog) screenPrintf("%s%s", echoPrefix, line);
}

void putStamp(TextFile& stream, const PassState& pass) {
  char stamp[kStampSize];
  formatCaptureStamp(stamp, logTable.fileDate[pass.slot], logTable.fileTime[pass.slot]);
  put(stream, stamp);
}

void closeCapture(TextFile& stream) {
  if (!closeFile(stream)) lost(stream, "write");
}

void endOfLog(PassState& pass) {
  bool readFailed = logStream.failed;
  int readError = logStream.error;
  if (int lostCode = closeEveryFile()) quit(lostCode);
  // The rest of the log was not cut: keep it, and do not call the run a success.
  if (readFailed) {
    errorLine("cannot read %s: %s; the log is kept", pass.logPath, std::strerror(readError));
    quit(kExitCannotOpenLog);
  }
  if (runOptions.deleteLog) pass.logDeleted = removeFile(pass.logPath);
}
