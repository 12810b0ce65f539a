#include "scan/streams.h"

#include <cerrno>
#include <cstring>

#include "store/store.h"
#include "platform/screen.h"
#include "run/quit.h"
#include "text/stamp.h"

namespace {
[[noreturn]] void lost(const AppendFile& file, const char* what) {
  errorLine("cannot %s %s: %s", what, shownPath(file).c_str(), std::strerror(file.error ? file.error : EIO));
  quit(file.failureCode);
}
}  // namespace

void openCapture(const PassContext& pass, AppendFile& stream, const char* name, int failCode, const char* shown) {
  if (!shown) shown = name;
  if (!openForAppend(pass.store, stream, name)) {
    errorLine("cannot open %s: %s", shown, std::strerror(errno));
    quit(failCode);
  }
  stream.failureCode = failCode;
  // The log itself under another name (a link, a second path to the start
  // directory): appended to, it would be read back as it grows, for ever.
  if (isOpen(pass.logStream) && stream.device == pass.logStream.device && stream.inode == pass.logStream.inode) {
    errorLine("%s is the log being cut; nothing is appended to it", shown);
    quit(failCode);
  }
}

void put(AppendFile& stream, const char* text) {
  if (!writeText(stream, text)) lost(stream, "write");
}

void writeFailed(const AppendFile& stream) { lost(stream, "write"); }

void putStamp(AppendFile& stream, const LogEntry& log) {
  // Every piece of a log gets the same stamp; formatting it costs more
  // than the rest of a short piece.
  static char stamp[kStampSize];
  static size_t stampLength = 0;
  static uint16_t stampDate, stampTime;  // what it was formatted of
  if (stampLength == 0 || log.date != stampDate || log.time != stampTime) {
    formatCaptureStamp(stamp, log.date, log.time);
    stampLength = std::strlen(stamp);
    stampDate = log.date;
    stampTime = log.time;
  }
  if (!writeLine(stream, stamp, stampLength)) lost(stream, "write");
}

void closeCapture(AppendFile& stream) {
  if (!closeFile(stream)) lost(stream, "write");
}

void endOfLog(PassContext& pass) {
  bool readFailed = pass.logStream.failed;
  int readError = pass.logStream.error;
  // What follows a Ctrl-Z in mid-log was never cut: -d must not delete it.
  bool textUncut = pass.options.deleteLog && hasTextAfterEndMark(pass.logStream);
  if (int lostCode = closeEveryFile()) quit(lostCode);
  // The rest of the log was not cut: keep it, and do not call the run a success.
  if (readFailed) {
    errorLine("cannot read %s: %s; the log is kept", pass.log.path, std::strerror(readError));
    quit(kExitCannotOpenLog);
  }
  if (textUncut) {
    errorLine("%s holds more after its end mark (Ctrl-Z) than was cut; the log is kept", pass.log.path);
    pass.outcome = PassOutcome::KeptUncut;
  } else if (pass.options.deleteLog) {
    pass.outcome = pass.store.removeFile(pass.log.path) ? PassOutcome::Deleted : PassOutcome::NotRemoved;
  }
}
