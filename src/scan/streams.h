// Writing to the capture files of a pass, and the end-of-log step.
//
// A capture file that cannot be opened, written or closed fails the pass:
// carrying on would report success after losing pieces, and with -d lose
// the log too. Each call here that can fail returns false with the pass's
// failure set; the capture then returns PieceEnd::Failed at once.
#pragma once
#include <cstddef>
#include <cstring>

#include "platform/screen.h"
#include "store/text_files.h"
#include "scan/pass_context.h"

/// Shows `length` bytes on the screen, or holds them (PassContext::heldScreen).
inline void show(PassContext& pass, const char* text, size_t length) {
  if (pass.heldScreen)
    pass.heldScreen->append(text, length);
  else
    screenWrite(text, length);
}

/// A capture's notice (notice.h), shown as `show` shows.
void showNotice(PassContext& pass, int colour, const char* text);

/// Opens `name`, a file of `kind`, for appending; a failure ends the run
/// with `failCode`, naming the file `shown` when given. The pass's log
/// itself, under whatever name, is never appended to. A kind the pass does
/// not cut opens nothing, and what is written to the stream goes nowhere.
bool openCapture(PassContext& pass, AppendFile& stream, CutKind kind, const char* name,
                 int failCode = kExitCannotOpenLog, const char* shown = nullptr);

/// Fails the pass for `shown`, a symbolic link that neither the user who
/// cuts nor root owns (isRefusedLink): nothing is written through it, and
/// the run ends with kExitCannotOpenLog, the log kept.
void failRefusedLink(PassContext& pass, const char* shown);

/// Writes `text` as it stands (format "%s").
bool put(PassContext& pass, AppendFile& stream, const char* text);

/// Writes `length` bytes of a line as read from the log: no "\n" but
/// perhaps the last byte (see writeLine).
inline bool putLine(PassContext& pass, AppendFile& stream, const char* line, size_t length);

/// Writes a line the capture keeps, of `length` bytes as putLine takes
/// them, and with -r echoes it to the screen after `echoPrefix` ("", "log:"
/// or "Log:", as each capture's echo reads). Inline: most lines a capture
/// reads it keeps.
inline bool keepLine(PassContext& pass, AppendFile& stream, const char* line, size_t length,
                     const char* echoPrefix = "") {
  if (!putLine(pass, stream, line, length)) return false;
  if (pass.options.displayLog && !stream.discard) {
    show(pass, echoPrefix, std::strlen(echoPrefix));
    show(pass, line, length);
  }
  return true;
}

/// Writes the CaptureStamp of the pass's log.
bool putStamp(PassContext& pass, AppendFile& stream);

/// Closes a capture file.
bool closeCapture(PassContext& pass, AppendFile& stream);

/// Records a write to `stream` that failed as the pass's failure; false.
bool writeFailed(PassContext& pass, const AppendFile& stream);

inline bool putLine(PassContext& pass, AppendFile& stream, const char* line, size_t length) {
  return writeLine(stream, line, length) || writeFailed(pass, stream);
}

/// Reads the next log line into `line` (256 bytes, or `size`) and returns
/// its length; 0 at the end of the data, where the capture returns
/// LogEnded and the pass does the end-of-log step. Inline: it runs once
/// for every line of every log.
inline size_t nextLine(PassContext& pass, char* line, int size = 256) {
  int length = readLine(pass.logStream, line, size);
  return length > 0 ? size_t(length) : 0;
}

/// The end-of-log step: closes every open file and, with -d, deletes the
/// log unless something of this pass was lost or text after a Ctrl-Z in
/// it was never cut; records the outcome, or the failure, in the context.
void endOfLog(PassContext& pass);
