// Writing to the capture files of a pass, and the end-of-log step.
//
// A capture file that cannot be opened, written or closed ends the run
// through quit, with a line on standard error saying why: carrying on would
// report success after losing pieces, and with -d lose the log too.
#pragma once
#include "platform/screen.h"
#include "store/text_files.h"
#include "scan/pass_context.h"

/// Opens `name` for appending; on failure quit(failCode), naming the file
/// `shown` when given. The pass's log itself, under whatever name, is never
/// appended to.
void openCapture(const PassContext& pass, AppendFile& stream, const char* name, int failCode = 2,
                 const char* shown = nullptr);

/// Writes `text` as it stands (format "%s"); on failure quit.
void put(AppendFile& stream, const char* text);

/// Ends the run for a write that failed.
[[noreturn]] void writeFailed(const AppendFile& stream);

/// Writes a line the capture keeps and, with -r, echoes it to the screen
/// after `echoPrefix` ("", "log:" or "Log:", as each capture's echo reads).
/// Inline: most lines a capture reads it keeps.
inline void keepLine(const PassContext& pass, AppendFile& stream, const char* line, const char* echoPrefix = "") {
  put(stream, line);
  if (pass.options.displayLog) screenPrintf("%s%s", echoPrefix, line);
}

/// Writes `length` bytes of a line as read from the log (no "\n" but
/// perhaps the last byte; see writeLine); on failure quit.
inline void putLine(AppendFile& stream, const char* line, size_t length) {
  if (!writeLine(stream, line, length)) writeFailed(stream);
}

/// As keepLine, for `length` bytes of a line as read from the log, whose
/// length the capture knows (see putLine).
inline void keepLine(const PassContext& pass, AppendFile& stream, const char* line, size_t length,
                     const char* echoPrefix = "") {
  putLine(stream, line, length);
  if (pass.options.displayLog) {
    screenPrint(echoPrefix);
    screenWrite(line, length);
  }
}

/// Writes the CaptureStamp of the log's date and time.
void putStamp(AppendFile& stream, const LogEntry& log);

/// Closes a capture file; on failure quit.
void closeCapture(AppendFile& stream);

/// Closes every open file and, with -d, deletes the log unless something of
/// this pass was lost or text after a Ctrl-Z in it was never cut; records
/// the outcome in the context.
void endOfLog(PassContext& pass);

/// Reads the next log line into `line` (256 bytes, or `size`) and returns
/// its length. At the end of the data performs the end-of-log step and
/// returns 0. Inline: it runs once for every line of every log.
inline int nextLine(PassContext& pass, char* line, int size = 256) {
  if (int length = readLine(pass.logStream, line, size); length > 0) return length;
  endOfLog(pass);
  return 0;
}
