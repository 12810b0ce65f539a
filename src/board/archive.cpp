// Packing the old file of a changed base note into the archive named after
// the log's date, with the archiver found on PATH.
//
// The old file goes only when the archive can be shown to hold it: the
// archiver exited 0, the archive exists and changed, and its headers do not
// show the file missing. Otherwise it is kept beside itself (DEF.005.1,
// DEF.005.2, ...), so that a missing or failing archiver never costs the
// user a note. The archiver replaces a member of the same name, so it is not
// run at all when the archive may hold an older text of this note already:
// one packed earlier the same day.
#include <cstdio>
#include <cstring>
#include <string>

#include "board/board_state.h"
#include "board/board_texts.h"
#include "board/lzh_members.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "store/store.h"
#include "scan/pass_context.h"
#include "scan/notice.h"

namespace {
// A day's archive of old notes is small; a larger one is not read through.
constexpr size_t kArchiveReadLimit = size_t(16) << 20;

LzhMember memberIn(const FileDigest& archive, const std::string& bytes, const std::string& member) {
  if (archive.state == FileDigest::Missing) return LzhMember::Absent;
  if (archive.state != FileDigest::Read || bytes.size() != archive.size) return LzhMember::CannotTell;
  return findLzhMember(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), member.c_str());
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
}  // namespace

void archiveName(uint16_t dosDate, char* out, size_t size) {
  std::snprintf(out, size, "%d-%d-%d", (dosDate >> 9) + 80, (dosDate >> 5) & 0x0f, dosDate & 0x1f);
}

void archiveOldNote(PassContext& pass, BoardState& board) {
  Store& store = pass.store;
  char name[32];
  archiveName(pass.log.date, name, sizeof name);
  char warning[96];
  std::snprintf(warning, sizeof warning, "Warning... BaseNote was changed. Old BaseNote was packed to %s.lzh", name);
  printNotice(pass.options.hideStatus, kColourArchive, warning, false);

  // An archive of that day made under another case is the same archive.
  // The archiver runs in the start directory: the member is the note's path
  // from there.
  std::string archive = store.names.resolve((std::string(name) + ".lzh").c_str());
  std::string member = store.names.resolve(board.notePath);
  std::string bytes;
  FileDigest before = store.fileDigest(archive.c_str(), &bytes, kArchiveReadLimit);
  // A stopped run puts the archive back from the journal's copy.
  if (memberIn(before, bytes, member) != LzhMember::Absent ||
      !store.beforeProgramChanges(archive, bytes, before.state == FileDigest::Read ? before.size : uint64_t(-1))) {
    keepBeside(pass, board);
  } else {
    const char* const argv[] = {"lha", "a", archive.c_str(), member.c_str(), nullptr};
    store.flushAll();
    bool ran = false;
    int status = runProgram(argv, ran);
    // It may have made or changed files in directories the store listed.
    if (ran) store.forgetCaches();
    FileDigest after = store.fileDigest(archive.c_str(), &bytes, kArchiveReadLimit);
    // The archiver exits 0 having skipped a file it could not open (a name
    // that is not valid in its locale): then the archive shows it missing.
    bool held = status == 0 && archiveHoldsNewData(before, after) &&
                memberIn(after, bytes, member) != LzhMember::Absent;
    if (held && store.removeFile(board.notePath))
      ++pass.counts.oldNotesArchived;
    else
      keepBeside(pass, board);
  }

  if (board.inBoardDir && !store.usableDirectory(board.name.boardDir)) board.inBoardDir = false;
  screenPrint(kNewNoteNotice);
}
