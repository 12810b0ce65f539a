// The pass's writes and the end-of-log step: every way a capture file can
// lose what a pass wrote becomes the pass's failure, named for the user.
#include "scan/streams.h"

#include <cerrno>
#include <cstring>

#include "platform/links.h"
#include "scan/notice.h"
#include "scan/piece_records.h"
#include "store/store.h"

namespace {
bool lost(PassContext& pass, const AppendFile& file, const char* what) {
  failPass(pass, failureOf(file.failureCode, "cannot %s %s: %s", what, shownPath(file).c_str(),
                           std::strerror(file.error ? file.error : EIO)));
  return false;
}
}  // namespace

bool openCapture(PassContext& pass, AppendFile& stream, CutKind kind, const char* name, int failCode,
                 const char* shown) {
  if (!(pass.options.kinds & kind)) {
    stream.discard = true;
    return true;
  }
  stream.discard = false;
  if (!shown) shown = name;
  if (!openForAppend(pass.store, stream, name)) {
    int error = errno;
    // Another user's link in a shared directory: a planted one must not
    // steer what is written, whatever file it is.
    if (error == ELOOP && isRefusedLink(pass.store.names.resolve(name).c_str())) {
      failPass(pass, failureOf(kExitCannotOpenLog,
                               "%s is a symbolic link that neither you nor root own; nothing is written through "
                               "it, and the log is kept",
                               shown));
      return false;
    }
    failPass(pass, failureOf(failCode, "cannot open %s: %s", shown, std::strerror(error)));
    return false;
  }
  stream.failureCode = failCode;
  // The log itself under another name (a link, a second path to the start
  // directory): appended to, it would be read back as it grows, for ever.
  if (isOpen(pass.logStream) && stream.device == pass.logStream.device && stream.inode == pass.logStream.inode) {
    failPass(pass, failureOf(failCode, "%s is the log being cut; nothing is appended to it", shown));
    return false;
  }
  return true;
}

void showNotice(PassContext& pass, int colour, const char* text) {
  if (!pass.heldScreen) return printNotice(pass.options.hideStatus, colour, text);
  char notice[kNoticeRoom];
  pass.heldScreen->append(notice, formatNotice(notice, pass.options.hideStatus, colour, text));
}

bool put(PassContext& pass, AppendFile& stream, const char* text) {
  return writeText(stream, text) || lost(pass, stream, "write");
}

bool writeFailed(PassContext& pass, const AppendFile& stream) { return lost(pass, stream, "write"); }

bool putStamp(PassContext& pass, AppendFile& stream) {
  return writeLine(stream, pass.stamp, pass.stampLength) || lost(pass, stream, "write");
}

bool closeCapture(PassContext& pass, AppendFile& stream) {
  return closeFile(stream) || lost(pass, stream, "write");
}

void endOfLog(PassContext& pass) {
  bool readFailed = pass.logStream.failed;
  int readError = pass.logStream.error;
  // What follows a Ctrl-Z in mid-log was never cut: -d must not delete it.
  bool textUncut = pass.options.deleteLog && hasTextAfterEndMark(pass.logStream);
  if (FileLoss loss; !pass.store.closeAll(&loss)) {
    // The index alone losing bytes costs the cut nothing.
    bool indexOnly = loss.others.empty() && loss.unnamed == 0 && !pass.index.file.path.empty() &&
                     loss.path == pass.store.shownPath(pass.index.file.path);
    if (!indexOnly) {
      failPass(pass, failureOf(loss.failureCode, "%s", lossMessage(loss).c_str()));
      return;
    }
    giveUpIndex(pass.index, std::strerror(loss.error ? loss.error : EIO));
  }
  // The rest of the log was not cut: keep it, and do not call the run a success.
  if (readFailed) {
    failPass(pass, failureOf(kExitCannotOpenLog, "cannot read %s: %s; the log is kept", pass.log.path,
                             std::strerror(readError)));
    return;
  }
  if (textUncut) {
    errorLine("%s holds more after its end mark (Ctrl-Z) than was cut; the log is kept", pass.log.path);
    pass.outcome = PassOutcome::KeptUncut;
  } else if (pass.options.deleteLog) {
    // A terminal program may still be writing to it: what it added since
    // the log was opened was not all cut.
    using Removal = Store::LogRemoval;
    switch (pass.store.removeLogIfUnchanged(pass.log.path, pass.logStream.openedSize, pass.logStream.openedModified)) {
      case Removal::Removed: pass.outcome = PassOutcome::Deleted; break;
      case Removal::NotRemoved: pass.outcome = PassOutcome::NotRemoved; break;
      case Removal::Changed:
        errorLine("%s grew or changed while it was cut; it is kept, and the next run cuts what was added",
                  pass.log.path);
        pass.outcome = PassOutcome::KeptChanged;
        break;
      case Removal::NotPutBack:
        failPass(pass, failureOf(kExitCannotOpenLog, "%s grew while it was cut, and cannot be put back: %s",
                                 pass.log.path, std::strerror(errno)));
        break;
    }
  }
}
