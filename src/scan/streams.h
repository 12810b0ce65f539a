// The three streams of a pass and the end-of-log step. logStream holds the
// log; captureStream chat.log, topics.log, mail.log or a note file;
// sideStream telegram.log or sendmail.log, so that a telegram or a sent
// mail can be written while captureStream is open.
//
// A capture file that cannot be opened, written or closed ends the run
// through quit, with a line on standard error saying why: carrying on would
// report success after losing pieces, and with -d lose the log too.
#pragma once
#include "platform/text_file.h"
#include "scan/pass_state.h"

extern TextFile logStream;
extern TextFile captureStream;
extern TextFile sideStream;

/// Opens `name` for appending; on failure quit(failCode).
void openCapture(TextFile& stream, const char* name, int failCode = 2);

/// Writes `text` as it stands (format "%s"); on failure quit.
void put(TextFile& stream, const char* text);

/// Writes a line the capture keeps and, with -r, echoes it to the screen
/// after `echoPrefix` ("", "log:" or "Log:", as each capture's echo reads).
void keepLine(TextFile& stream, const char* line, const char* echoPrefix = "");

/// Writes the CaptureStamp of the pass's slot.
void putStamp(TextFile& stream, const PassState& pass);

/// Closes a capture file; on failure quit.
void closeCapture(TextFile& stream);

/// Closes every open file and, with -d, deletes the log unless something of
/// this pass was lost.
void endOfLog(PassState& pass);

/// Reads the next log line into `line` (256 bytes, or `size`). At the end of
/// the data performs the end-of-log step and returns false. Inline: it runs
/// once for every line of every log.
inline bool nextLine(PassState& pass, char* line, int size = 256) {
  if (readLine(logStream, line, size) > 0) return true;
  endOfLog(pass);
  return false;
}
