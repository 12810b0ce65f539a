// Packing the old file of a changed base note into the archive named after
// the log's date: by the built-in writer, or by the archiver the user named
// with --archiver.
//
// The old file goes only when the archive is shown to hold it. The built-in
// writer reads the new member back from the disk and compares it with the
// note; an outside archiver must have exited 0, changed the archive, and
// left headers that do not show the file missing. Otherwise the old file is
// kept beside itself (DEF.005.1, DEF.005.2, ...), so that a failing archive
// never costs the user a note. An archiver replaces a member of the same
// name, and readers extract one name once, so a note whose older text the
// archive may hold already (packed earlier the same day) is kept beside
// itself too, the archive untouched.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "board/lzh_archive_file.h"
#include "board/lzh_reader.h"
#include "platform/os_calls.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "store/store.h"
#include "scan/pass_context.h"
#include "scan/notice.h"

namespace {
constexpr char kPackedWarning[] = "Warning... BaseNote was changed. Old BaseNote was packed to %s.lzh";
constexpr char kNotPackedWarning[] = "Warning... BaseNote was changed. Old BaseNote could not be packed to %s.lzh: %s";
constexpr char kHeldAlready[] = "it holds an older text of this note";

// A day's archive of old notes is small; a larger one is not read through.
constexpr size_t kArchiveReadLimit = size_t(16) << 20;

LzhHeld holds(const std::string& bytes, const std::string& member) {
  return lzhArchiveHolds(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), member);
}

LzhHeld holdsFile(const FileDigest& archive, const std::string& bytes, const std::string& member) {
  if (archive.state == FileDigest::Missing) return LzhHeld::No;
  if (archive.state != FileDigest::Read || bytes.size() != archive.size) return LzhHeld::CannotTell;
  return holds(bytes, member);
}

void noteFile(const std::string& path, ArchiveSeen& seen) {
  struct stat st;
  if (os::stat(path.c_str(), &st) != 0) {
    seen.inode = 0;
    return;
  }
  seen.device = uint64_t(st.st_dev), seen.inode = uint64_t(st.st_ino), seen.size = uint64_t(st.st_size);
  seen.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  seen.changedNs = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}

bool sameFile(const std::string& path, const ArchiveSeen& seen) {
  ArchiveSeen now;
  noteFile(path, now);
  return now.inode == seen.inode && now.device == seen.device && now.size == seen.size &&
         now.modifiedNs == seen.modifiedNs && now.changedNs == seen.changedNs;
}

bool archiveHoldsNewData(const FileDigest& before, const FileDigest& after) {
  if (after.state != FileDigest::Read) return false;
  if (before.state == FileDigest::Missing) return true;
  return before.state == FileDigest::Read && (before.size != after.size || before.hash != after.hash);
}

// Looking from NOTE.1 each time would cost a look per copy already kept: the
// store keeps the next number to try (Store::nextBeside).
void keepBeside(PassContext& pass, const BoardState& board) {
  Store& store = pass.store;
  ++pass.counts.oldNotesKeptBeside;
  int& next = store.nextKeptCopy(board.notePath);
  char beside[sizeof board.notePath + 8];
  int n = next > 0 ? next : 1;
  for (; n < 100000; ++n) {
    std::snprintf(beside, sizeof beside, "%s.%d", board.notePath, n);
    if (!store.fileExists(beside)) break;
  }
  if (store.renameFile(board.notePath, beside)) {
    next = n + 1;
    screenPrintf("\nOld BaseNote kept as %s\n", beside);
  } else {
    screenPrintf("\nOld BaseNote could not be moved; the new one follows it in %s\n", board.notePath);
  }
}

void removeArchived(PassContext& pass, const BoardState& board) {
  if (pass.store.removeFile(board.notePath))
    ++pass.counts.oldNotesArchived;
  else
    keepBeside(pass, board);
}

// The outside archiver, started as "PROGRAM a ARCHIVE BOARDDIR/NOTEFILE"
// in the start directory; the warning comes first, as its own text follows.
void packWithArchiver(PassContext& pass, BoardState& board, const char* name, const std::string& archive,
                      const std::string& member) {
  Store& store = pass.store;
  char warning[96];
  std::snprintf(warning, sizeof warning, kPackedWarning, name);
  printNotice(pass.options.hideStatus, kColourArchive, warning, false);
  std::string bytes;
  FileDigest before = store.fileDigest(archive.c_str(), &bytes, kArchiveReadLimit);
  // A stopped run puts the archive back from the journal's copy.
  if (holdsFile(before, bytes, member) != LzhHeld::No ||
      !store.beforeProgramChanges(archive, bytes, before.state == FileDigest::Read ? before.size : uint64_t(-1))) {
    keepBeside(pass, board);
    return;
  }
  const char* const argv[] = {pass.options.archiver, "a", archive.c_str(), member.c_str(), nullptr};
  store.flushAll();
  bool ran = false;
  int status = runProgram(argv, ran);
  // It may have made or changed files in directories the store listed.
  if (ran) store.forgetCaches();
  FileDigest after = store.fileDigest(archive.c_str(), &bytes, kArchiveReadLimit);
  // An archiver may exit 0 having skipped a file it could not open (a name
  // that is not valid in its locale): then the archive shows it missing.
  if (status == 0 && archiveHoldsNewData(before, after) && holdsFile(after, bytes, member) != LzhHeld::No)
    removeArchived(pass, board);
  else
    keepBeside(pass, board);
}

void printNotPacked(PassContext& pass, const char* name, const char* why, int error) {
  std::string reason = why;
  if (error != 0) reason += std::string(": ") + std::strerror(error);
  std::string warning(sizeof kNotPackedWarning + std::strlen(name) + reason.size(), '\0');
  warning.resize(size_t(std::snprintf(warning.data(), warning.size(), kNotPackedWarning, name, reason.c_str())));
  printNotice(pass.options.hideStatus, kColourArchive, warning.c_str(), false);
}

// The built-in writer: the member is named as MS-DOS archivers named it,
// "BOARDDIR\NOTEFILE" in the board directory's own bytes, and dated with
// the log's date. The warning says "packed" only once it reads back.
void packBuiltIn(PassContext& pass, BoardState& board, const char* name, const std::string& archive,
                 const std::string& notePath) {
  Store& store = pass.store;
  std::string note, old;
  int error = 0;
  // The note may be held open for appending: its bytes go to the disk first.
  store.releaseFile(notePath);
  ArchiveSeen& seen = store.lastArchive;
  bool known = seen.path == archive && seen.inode != 0 && sameFile(archive, seen);
  if (!known && !readArchiveFile(archive.c_str(), old, error)) {
    if (error != ENOENT) {
      printNotPacked(pass, name, lzhWriteErrorText(LzhWriteError::Read), error);
      keepBeside(pass, board);
      return;
    }
    seen = ArchiveSeen{};
    seen.path = archive;
  } else if (!known) {
    // Every note read again would walk all the headers once more.
    LzhListing listing = listLzhHeaders(reinterpret_cast<const unsigned char*>(old.data()), old.size());
    seen = {};
    if (listing.whole) {
      seen.path = archive;
      for (LzhEntry& e : listing.members) seen.names.push_back(std::move(e.name));
      seen.bytes = old;
    }
  }
  std::string member = notePath;
  for (char& c : member)
    if (c == '/') c = '\\';
  const char* why = nullptr;
  LzhWriteError failed = LzhWriteError::None;
  if (seen.path != archive) {
    failed = LzhWriteError::NotAnArchive;
  } else if (std::any_of(seen.names.begin(), seen.names.end(),
                         [&](const std::string& n) { return sameLzhName(n, member); })) {
    why = kHeldAlready;
  } else if (!readArchiveFile(notePath.c_str(), note, error)) {
    why = "the old note could not be read";
  } else {
    NewLzhMember m{member, reinterpret_cast<const unsigned char*>(note.data()), note.size(), pass.log.date,
                   pass.log.time};
    std::string written;
    failed = appendToReadArchiveFile(store, archive.c_str(), seen.bytes, m, error, written);
    if (failed == LzhWriteError::None) {
      seen.bytes = std::move(written);
      seen.names.push_back(member);
      noteFile(archive, seen);
      char warning[96];
      std::snprintf(warning, sizeof warning, kPackedWarning, name);
      printNotice(pass.options.hideStatus, kColourArchive, warning, false);
      removeArchived(pass, board);
      return;
    }
  }
  if (why == nullptr) why = lzhWriteErrorText(failed);
  if (failed != LzhWriteError::None) seen = {};
  printNotPacked(pass, name, why, error);
  keepBeside(pass, board);
}
}  // namespace

void archiveName(uint16_t dosDate, char* out, size_t size) {
  std::snprintf(out, size, "%d-%d-%d", (dosDate >> 9) + 80, (dosDate >> 5) & 0x0f, dosDate & 0x1f);
}

void archiveOldNote(PassContext& pass, BoardState& board) {
  Store& store = pass.store;
  char name[32];
  archiveName(pass.log.date, name, sizeof name);
  // An archive of that day made under another case is the same archive.
  // The archive is in the start directory: the member is the note's path
  // from there.
  std::string archive = store.names.resolve((std::string(name) + ".lzh").c_str());
  std::string notePath = store.names.resolve(board.notePath);
  if (pass.options.archiver)
    packWithArchiver(pass, board, name, archive, notePath);
  else
    packBuiltIn(pass, board, name, archive, notePath);
  if (board.inBoardDir && !store.usableDirectory(board.name.boardDir)) board.inBoardDir = false;
  screenPrint(kNewNoteNotice);
}
