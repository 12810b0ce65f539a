// The reports of a run beyond its progress lines, for a user deciding what
// to cut and checking what was.
#include "run/run_report.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/dos_time.h"
#include "platform/screen.h"
#include "run/log_plan.h"
#include "run/log_table.h"
#include "run/own_files.h"
#include "run/run.h"
#include "store/dir_search.h"
#include "store/log_look.h"

namespace {
// A log to be cut is read through the filter as its cut would read it, so
// that the user learns what the conversion would lose.
std::string actionText(Run& run, const std::string& path, const LogPlan& plan) {
  switch (plan.action) {
    case LogAction::NotALog: return "pass over: not a log, by its name";
    case LogAction::CutBefore: return "pass over: cut on " + plan.entry->cutAt + " (--again cuts it again)";
    case LogAction::CutGrown:
      return "cut from byte " + std::to_string(plan.look.prefixes[size_t(plan.grownFrom)].size) + " (grown since it was cut on " +
             plan.entry->cutAt + ")";
    case LogAction::Cut: break;
  }
  LogConversion conversion;
  int error = measureConversion(path.c_str(), plan.look.text, run.filter, conversion);
  std::string text = conversion.text == LogText::ShiftJis ? "cut: Shift-JIS"
                     : conversion.text == LogText::Utf8
                         ? "cut: UTF-8, converted"
                         : "cut: mixed, line by line; " + std::to_string(conversion.utf8Lines) + " UTF-8 line(s) converted";
  // A log that is not what was cut under its name, nor grown from it, is
  // cut whole.
  if (plan.entry) text = "cut whole" + text.substr(3) + " (not the log cut under its name on " + plan.entry->cutAt + ")";
  if (error != 0) return text + " (cannot read it to the end: " + std::strerror(error) + ")";
  if (!conversion.possible) return text + " (this system cannot convert UTF-8: it would be cut as it stands)";
  if (conversion.text == LogText::ShiftJis) return text;
  return text + "; " + std::to_string(conversion.substituted) +
         " character(s) without a Shift-JIS form become the geta mark";
}

// A format file's entry as a reader sees it: without its line end, a
// control byte shown as ^ and a letter.
std::string entryText(const char* entry) {
  std::string text;
  for (const char* p = entry; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\n' && p[1] == '\0') break;
    if (c < 0x20 || c == 0x7f) {
      text += '^';
      text += char(c ^ 0x40);
    } else {
      text += char(c);
    }
  }
  return text;
}

void showFormatFile(const BoardSelectionList& boards) {
  if (!boards.formatFileRead) return;
  screenPrintf("Format file %s%s: %d board entr%s%s\n", boards.formatFileName.c_str(),
               boards.formatFileUtf8 ? " (UTF-8, converted)" : "", boards.count, boards.count == 1 ? "y" : "ies",
               boards.count == 0 ? ", so every board is cut" : "");
  for (int i = 0; i < boards.count; ++i) screenPrintf("  %s\n", entryText(boards.entries[i]).c_str());
}
}  // namespace

void printSummary(const RunSummary& summary) {
  const PieceCounts& t = summary.pieces;
  screenPrint("\nSummary\n");
  screenPrintf("  telegrams   %6d    chat rooms %6d    topics      %6d\n", t.telegrams, t.chatRooms, t.topics);
  screenPrintf("  mail        %6d    sent mail  %6d    room visits %6d\n", t.mail, t.sentMail, t.roomVisits);
  screenPrintf("  notes new   %6d    appended   %6d    changed     %6d\n", t.notesNew, t.notesAppended,
               t.notesChanged);
  screenPrintf("  old notes archived %d, kept beside %d\n", t.oldNotesArchived, t.oldNotesKeptBeside);
  screenPrintf("  logs deleted %d, passed over %d\n", summary.logsDeleted, summary.logsPassedOver);
}

void showDryRun(Run& run, const std::string& pattern, const std::string& directory) {
  const LogTable& logTable = run.logs;
  int count = logTable.count;
  for (int slot = 0; slot < count; ++slot) {
    std::string path = directory + logTable.names[logTable.nameIndex[slot]];
    LogPlan plan = planLog(run.ledger, Ledger{}, path, run.modes.again);
    screenPrintf("%s  %s  %" PRIu64 " bytes  %s\n", path.c_str(),
                 dosStampText(logTable.fileDate[slot], logTable.fileTime[slot]).c_str(), plan.look.size,
                 actionText(run, path, plan).c_str());
  }
  // The search passed over these; a user who wonders where a file went
  // finds it here.
  std::vector<FoundFile> found;
  searchDirectory(run.store, pattern.c_str(), found, std::numeric_limits<int>::max());
  for (const FoundFile& file : found) {
    OwnFile kind = ownFileKind(run.store, run.boards, directoryPart(pattern.c_str()), file);
    if (kind == OwnFile::None) continue;
    screenPrintf("%s  %s  pass over: %s of the cutter\n", (directory + file.name).c_str(),
                 dosStampText(file.stamp.date, file.stamp.time).c_str(), ownFileWords(kind));
  }
  showFormatFile(run.boards);
  screenPrintf("\n%d of at most %d logs; files would be written in %s\n", count, LogTable::kCapacity,
               run.store.startDirectory().c_str());
  screenPrint("Dry run: nothing was written, deleted or archived.\n");
}
