// The file store: everything the cutter keeps of the disk between two uses
// of a file, in one object that the run owns. Its parts tell each other
// directly: a file removed or renamed is written and closed first and
// forgotten by the listings and the note heads; after another program ran,
// every cache is forgotten.
//
// While a log is cut, every change is first recorded in the journal
// (journal.h): a file's size before it is appended to, a file made, renamed
// or set aside in place of its removal, a copy of a file another program is
// to change, the old version of a file replaced by a rename over it.
//
// Paths are relative to the start directory, where the process stays (the
// archiver runs there), or absolute. Names are resolved without case
// (names.h). Everything goes to the system through platform/os_calls.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "store/journal.h"
#include "store/kept_files.h"
#include "store/name_hash.h"
#include "store/names.h"
#include "store/note_heads.h"

struct LogReader;
struct TextReader;
struct AppendFile;

/// What files lost, for their owner's message: the first such file, and
/// the others.
struct FileLoss {
  std::string path;  ///< as messages name it
  int error = 0;     ///< errno
  int failureCode = 2;
  std::vector<std::string> others;  ///< the next few, as messages name them
  size_t unnamed = 0;               ///< how many more lost bytes
};

/// "cannot write PATH: ERROR", and the other files that lost bytes.
std::string lossMessage(const FileLoss& loss);
/// A file being replaced by a new version renamed over it (the day's
/// archive), from beginReplace to endReplace.
struct Replacement {
  std::string path;       ///< the file replaced, resolved
  std::string temporary;  ///< where the new version is written, beside it
  bool existed = false;   ///< there was a file at `path` before
  bool renamed = false;   ///< the new version was renamed over `path`
};

/// The day's archive as the built-in writer last left it, so that its next
/// member need neither read the file nor walk every header again while the
/// file is the one it wrote: the same inode, size and change times.
struct ArchiveSeen {
  std::string path;                ///< resolved; empty: none
  std::string bytes;               ///< the whole archive, read whole to its end mark
  std::vector<std::string> names;  ///< its members' stored names
  /// The file as the writer left it; 0 when not known.
  uint64_t device = 0, inode = 0, size = 0;
  int64_t modifiedNs = 0, changedNs = 0;
};

/// What a file holds, to tell whether another program changed it.
struct FileDigest {
  enum State { Missing, Unreadable, Read } state = Missing;
  uint64_t size = 0;
  uint64_t hash = 0;  ///< FNV-1a of the bytes
};

struct Store {
  NameIndex names;
  KeptFiles kept;
  NoteHeads heads;
  /// What the log being cut changed, so that a stopped run can be undone.
  Journal journal;
  ArchiveSeen lastArchive;
  /// Directories found usable (the board directories), by the path asked
  /// for: a board's directory is asked for at every note. Nothing here
  /// removes a directory.
  std::unordered_set<std::string, NameHash, std::equal_to<>> usableDirs;
  /// The first number of a kept copy of a note still to try (NOTE.1,
  /// NOTE.2, ...), by the note's resolved path: a note changed thousands of
  /// times a day is kept beside itself as often.
  std::unordered_map<std::string, int> nextBeside;
  /// The directories of the boards left last (as asked), the newest at the
  /// back: what is known of them stays for a board visited again, and of
  /// a board left before them it goes, so that the memory is that of a few
  /// boards however many a log visits.
  std::deque<std::string> boardsLeft;
  static constexpr size_t kBoardsKept = 256;

  /// A file open now, of one of the three kinds.
  struct OpenFile {
    enum Kind : unsigned char { None, Log, Text, Append } kind = None;
    void* file = nullptr;
    AppendFile* appending() const { return kind == Append ? static_cast<AppendFile*>(file) : nullptr; }
  };
  /// The files open now, in the order closeAll closes them.
  static constexpr int kMaxOpen = 16;
  OpenFile open[kMaxOpen];
  /// Entries from here on are free: two or three files are open at a time,
  /// and every piece looks through them more than once.
  int used = 0;
  /// Reused by openForAppend, which resolves a name for every note.
  std::string appendResolved;

  Store() { kept.journal = &journal; }
  /// Files opened through it hold its address.
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  /// Writes and closes the kept files that no one has open.
  ~Store();

  /// Records the process's directory as the start directory. False when the
  /// system cannot tell it.
  bool recordStart();
  const std::string& startDirectory() const { return names.start; }

  /// True when `path` is a directory that can be used (the fault name of
  /// the look is "chdir"); asked once per path. An --html site, or a
  /// directory inside one, is never usable.
  bool usableDirectory(const char* path);
  /// mkdir `path`. False when it was not made (an existing entry of that
  /// name included, or a site's directory it would lie in).
  bool makeDirectory(const char* path);
  /// False when the file was not removed. While a log is cut it is only set
  /// aside (renamed to a dotfile beside itself), and removed when the log's
  /// cut is recorded (endLogJournal).
  bool removeFile(const char* path);
  /// What removeLogIfUnchanged did.
  enum class LogRemoval {
    Removed,
    Changed,      ///< kept: its size or modification time is no longer `size`, `modified`
    NotRemoved,   ///< the removal failed; the log is where it was
    NotPutBack,   ///< changed, and set aside, it could not be renamed back (errno set): the pass must fail
  };
  /// As removeFile, for the log a pass cut: removed only while it still has
  /// the size and modification time it was opened with, looked at once it
  /// is set aside, so that what a program still writing to it added until
  /// then is seen.
  LogRemoval removeLogIfUnchanged(const char* path, uint64_t size, const struct timespec& modified);
  /// False when it was not renamed. Never replaces an existing `to`.
  bool renameFile(const char* from, const char* to);
  /// Before another program (the archiver) changes the file at `resolved`:
  /// the journal keeps a whole copy of it to put back, or notes it new.
  /// `bytes` spares reading it again when it holds all `size` bytes of it.
  /// False when that could not be recorded: the program must not run.
  bool beforeProgramChanges(const std::string& resolved, const std::string& bytes, uint64_t size);
  /// A board whose notes lie in `dir` (as asked) is left.
  void leaveBoard(const char* dir);
  /// Forgets what is known of the directory `dir` and the files in it: its
  /// listing, note heads and kept copy numbers, and that it is usable.
  void forgetDirectory(const std::string& dir);
  /// Before a new version of the file at `resolved` is written at
  /// `r.temporary` and renamed over it: the journal says what a stopped
  /// run undoes, the temporary file and, at the log's first replacement
  /// of it, the file as it was before the log (kept under a second name, a
  /// link, until the log's cut ends). So at every moment the file's name
  /// holds the old version or the new one whole. False (errno set) when
  /// that could not be done: nothing may be written.
  bool beginReplace(const std::string& resolved, Replacement& r);
  /// The temporary file goes unless it was renamed; a file made by the
  /// rename goes into the listings.
  void endReplace(Replacement& r);
  /// True when an entry of that name (without case) exists.
  bool fileExists(const char* path);
  /// The first number of a kept copy of the note at `notePath` still to
  /// try (0 when none is known), for the caller to set to the number after
  /// the copy it made.
  int& nextKeptCopy(const char* notePath) { return nextBeside[names.resolve(notePath)]; }
  /// With `bytes`, the file's first `limit` bytes are kept there as well,
  /// from the same read: bytes->size() < size tells that the file was
  /// longer.
  FileDigest fileDigest(const char* path, std::string* bytes = nullptr, size_t limit = 0);

  /// The resolved path of an appended file as messages name it: a file in
  /// a directory below the start directory by its absolute path, any other
  /// as resolved.
  std::string shownPath(std::string_view resolved) const;

  /// Before the file at `resolved` is removed or renamed: writes and closes
  /// it if it is kept open, and forgets what is known of it.
  void releaseFile(const std::string& resolved);
  /// Puts everything written so far on the disk, for another program to
  /// read.
  void flushAll();
  /// After another program ran, which may have changed any file or
  /// directory: forgets every listing, note head and kept copy number.
  /// (Kept descriptors stay: what they hold was written before the program
  /// ran, and a file is released before this process removes or renames
  /// it.)
  void forgetCaches();
  /// Closes every open file and every kept one. False when any of them lost
  /// data; `lost` then tells the first such file.
  bool closeAll(FileLoss* lost = nullptr);

  /// The store's list of open files (text_files.cpp).
  void track(OpenFile::Kind kind, void* file);
  void untrack(const void* file);
};
