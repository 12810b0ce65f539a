// Mail. A received mail is kept as the host showed it; a sent mail is the
// user's typing, so each line is cleaned before anything looks at it.
#include "capture/mail.h"

#include <cstring>

#include "capture/lines.h"
#include "platform/directory.h"
#include "platform/screen.h"
#include "run/options.h"
#include "scan/cut_bs.h"
#include "scan/streams.h"
#include "text/notice.h"
#include "text/sjis.h"

namespace {
constexpr char kMainPrompt[] = "MAIN";
constexpr char kReadMailPrompt[] = "READMAIL";

// The editor's commands: /E, /W, /H, /C, /T in either case.
bool isSlashCommand(const char* line) {
  if (line[0] != '/') return false;
  char letter = line[1];
  if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
  return letter != '\0' && std::strchr("EWHCT", letter) != nullptr;
}
// Both kinds of mail open their file in the start directory, announce it
// and head it with the stamp.
void beginMail(TextFile& stream, const char* name, const char* notice, const PassState& pass) {
  enterStartDirectory();
  openCapture(stream, name);
  printNotice(kColourTopicMail, notice);
  putStamp(stream, pass);
}
}  // namespace

bool cutMail(PassState& pass) {
  char* line = pass.currentLine;
  beginMail(captureStream, "mail.log", "** Recieve Mail **", pass);
  put(captureStream, "\n");
  put(captureStream, line);
  if (runOptions.displayLog) screenPrint(line);
  for (;;) {
    if (!nextLine(pass, line)) return true;
    if (escapeWith(line, 'm')) {
      put(captureStream, "\n");
      continue;
    }
    if (escapeWith(line, '3')) continue;
    if (startsWith(line, kMainPrompt)) break;
    if (startsWith(line, kReadMailPrompt)) break;
    if (menuShape(line)) break;
    put(captureStream, line);
    if (runOptions.displayLog) screenPrint(line);
  }
  closeCapture(captureStream);
  return false;
}

bool cutSendMail(PassState& pass) {
  char* line = pass.currentLine;
  beginMail(sideStream, "sendmail.log", "** Send Mail **", pass);
  for (;;) {
    if (!nextLine(pass, line)) return true;
    cutBS(line);
    std::strcpy(pass.workLine, line);
    if (line[0] == '.' && line[1] == '\n') break;
    if (escapeWith(line, '3')) continue;
    if (escapeWith(line, 'm')) {
      put(sideStream, "\n");
      continue;
    }
    if (startsWith(line, kMainPrompt)) break;
    if (isSlashCommand(line)) continue;
    if (menuShape(line)) break;
    if (jstrcmp(line, kUnknownRecipient) == 0) break;
    put(sideStream, line);
    if (runOptions.displayLog) screenPrintf("log:%s", line);
  }
  closeCapture(sideStream);
  // Begun inside a board note: the note takes the ending line, as cleaned,
  // from currentLine, and the start directory stays current.
  if (pass.mailFromNote == kMailFromNote) pass.mailFromNote = 0;
  return false;
}
