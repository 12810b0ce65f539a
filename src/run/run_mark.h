// The run mark: a run leaves in its start directory which command it runs
// and how many ledger records there were when it began, and removes it when
// its last log is done. A run stopped before that (Ctrl-C, kill -9, a
// failure) leaves the mark, and the next run of the same command goes on
// where it stopped: the records written since the mark are its own, so the
// log each is of passes over as cut in this run (also with --again), and no
// other log sees them, as a run never sees its own records. So a stopped
// run, run again, leaves the files of one run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

/// The mark's name in the start directory; a dotfile, so that no log
/// search finds it.
inline constexpr const char kRunMarkName[] = ".snipwell-run";

/// What names a command: its arguments and $LOG, which the log search
/// reads.
uint64_t commandHash(int argc, char** argv);

/// Takes the mark of `startDirectory` for the command `command`, with
/// `records` in the ledger now. Returns how many records there were when
/// this command's run began: those of an earlier run of it that was stopped
/// follow. A mark that cannot be written is said on standard error; the run
/// goes on, as without a ledger.
size_t takeRunMark(const std::string& startDirectory, uint64_t command, size_t records);

/// The run of `command` is done (its last log, or it found none): its mark
/// goes. Another command's mark stays for that command.
void clearRunMark(const std::string& startDirectory, uint64_t command);
