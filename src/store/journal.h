// The journal: what a log's cut changed on the disk, written before each
// change, so that a run stopped at any moment (Ctrl-C, SIGTERM, kill -9)
// can be undone by the next and the log cut again whole.
//
// One file in the start directory, a dotfile so that no log search finds
// it, made at a log's first change and removed when its cut ends. It starts
// with the ledger's size at that moment: a ledger grown since shows that the
// log's cut was recorded, and then nothing is undone, only the files set
// aside for removal go. Each entry is one line, its paths last and counted
// in bytes, so that any name fits:
//   A size 0 len path      the file held `size` bytes before it was appended to
//   N 0 0 len path         the file was made
//   R 0 len1 len2 from to  `from` was renamed to `to`
//   G 0 0 len path         set aside; removed once the log's cut is recorded
//   T 0 0 len path         a copy begun: removed at either end
//   C 0 len1 len2 copy of  `copy` holds `of` as it was: put back when undone
//   K size 0 len path      the file said made just before was there, holding `size` bytes
//   U index 0 0            written by the undo: the entry `index` (from 0) is undone
// An entry cut short (the process ended while writing it) is the last and
// is passed over: the change it was to announce was not made.
//
// The journal's calls count apart for fault injection ("journal"). Paths
// are as the store resolved them: relative to the start directory, where
// the process stays, or absolute.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

/// The journal's name in the start directory.
inline constexpr const char kJournalName[] = ".snipwell-journal";

struct Journal {
  std::string path;        ///< the journal file; empty: changes are not recorded
  std::string ledgerPath;  ///< the ledger beside it
  bool logOpen = false;    ///< a log's cut is under way: its changes are recorded
  uint64_t logSerial = 0;  ///< which log's cut, so that a file is recorded once per log
  int fd = -1;             ///< open once the log recorded a change
  int error = 0;           ///< errno of the first failure to record; the run must end
  long setAside = 0;       ///< numbers the files set aside in this run
  std::vector<std::string> removeAtEnd;  ///< set aside or copies, removed when the cut is recorded
  /// Files replaced by a rename in this log whose state before it the
  /// journal already holds (a copy, or "made"): one entry a log suffices.
  std::vector<std::string> savedBeforeLog;
  std::string entry;       ///< reused for each entry
  /// Entries of files appended to, not yet written: such a file changes
  /// only when bytes go to it, and flushJournal runs before that, so that a
  /// reader of many boards pays one write for many notes.
  std::string pending;
  /// The journal's writes so far; each takes every entry held with it.
  uint64_t writes = 0;
};

/// One entry, as read back.
struct JournalEntry {
  char kind = 0;
  uint64_t size = 0;
  std::string path;
  std::string other;  ///< R: the new name; C: the file the copy is of
};

/// What the journal file says.
struct JournalText {
  uint64_t ledgerSize = 0;
  std::vector<JournalEntry> entries;
};

/// Names the journal and the ledger of `startDirectory`.
void placeJournal(Journal& journal, const std::string& startDirectory, const char* ledgerName);

/// A log's cut begins: its changes are recorded from here on.
void beginLogJournal(Journal& journal);

/// Each records one change before it is made; false, with errno set and a
/// line on standard error, when the journal cannot be written: the change
/// must not be made. True at once while no log is open. recordAppend only
/// holds its entry until flushJournal.
bool recordAppend(Journal& journal, const std::string& path, uint64_t sizeBefore);
/// Writes the entries held; before any byte goes to a file appended to.
bool flushJournal(Journal& journal);
bool recordNew(Journal& journal, const std::string& path);
/// The file that recordNew said would be made was there after all (made
/// behind the store's back), holding `size` bytes.
bool recordFound(Journal& journal, const std::string& path, uint64_t size);
bool recordRename(Journal& journal, const std::string& from, const std::string& to);
/// `path` renamed to `aside` in place of its removal, which waits for the
/// log's cut to be recorded.
bool recordSetAside(Journal& journal, const std::string& path, const std::string& aside);
/// A copy of `of` is begun at `copy`; recordCopyMade once it is whole.
bool recordCopyBegun(Journal& journal, const std::string& copy);
bool recordCopyMade(Journal& journal, const std::string& copy, const std::string& of);

/// The log's cut ended and is recorded, or was not to be: the files set
/// aside go, then the journal. A file that cannot be removed is said on
/// standard error, and the journal stays for the next run to try again.
void endLogJournal(Journal& journal);

/// Closes the journal file, leaving it for the next run (a run that ended
/// in the middle of a log).
void closeJournal(Journal& journal);

/// Reads a journal file's text; false when it is not one.
bool parseJournal(const std::string& text, JournalText& out);

/// What undoStoppedRun did.
struct Undone {
  bool found = false;     ///< there was a journal
  bool recorded = false;  ///< its log's cut had been recorded: nothing put back
  int filesPutBack = 0;
  int failures = 0;       ///< changes that could not be undone (said on standard error)
};

/// When a journal is there (a run stopped in the middle of a log), puts
/// every file it lists back as it was, newest change first, then removes
/// it. The caller holds the run lock, so no live run writes the journal.
Undone undoStoppedRun(Journal& journal);
