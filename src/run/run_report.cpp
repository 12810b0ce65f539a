// The reports of a run beyond its progress lines, for a user deciding what
// to cut and checking what was.
#include "run/run_report.h"

#include <cinttypes>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/dos_time.h"
#include "platform/screen.h"
#include "run/log_plan.h"
#include "run/log_table.h"
#include "run/own_files.h"
#include "run/run.h"
#include "store/dir_search.h"

namespace {
std::string actionText(const LogPlan& plan) {
  switch (plan.action) {
    case LogAction::NotALog: return "pass over: not a log, by its name";
    case LogAction::CutBefore: return "pass over: cut on " + plan.entry->cutAt + " (--again cuts it again)";
    case LogAction::CutGrown:
      return "cut from byte " + std::to_string(plan.look.prefixes[size_t(plan.grownFrom)].size) + " (grown since it was cut on " +
             plan.entry->cutAt + ")";
    case LogAction::Cut: break;
  }
  // A log that changed since its last cut is cut whole, in its text as any.
  std::string cut = plan.entry ? "cut whole" : "cut";
  std::string changed = plan.entry ? " (changed since it was cut on " + plan.entry->cutAt + ")" : "";
  if (plan.look.text == LogText::Utf8) return cut + ", converted from UTF-8" + changed;
  if (plan.look.text == LogText::HalfUtf8) return cut + " as Shift-JIS (UTF-8 only in part)" + changed;
  return cut + changed;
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
    LogPlan plan = planLog(run.ledger, path, run.modes.again);
    screenPrintf("%s  %s  %" PRIu64 " bytes  %s\n", path.c_str(),
                 dosStampText(logTable.fileDate[slot], logTable.fileTime[slot]).c_str(), plan.look.size,
                 actionText(plan).c_str());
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
  screenPrintf("\n%d of at most %d logs; files would be written in %s\n", count, LogTable::kCapacity,
               run.store.startDirectory().c_str());
  screenPrint("Dry run: nothing was written, deleted or archived.\n");
}
