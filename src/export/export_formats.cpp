// The export from start to end: check DIR, take stock of the collection,
// write the format beside DIR, and put it in DIR's place only when nothing
// failed.
#include "export/export_formats.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include "export/collection.h"
#include "export/replaced_dir.h"
#include "export/export_job.h"
#include "export/jsonl_export.h"
#include "export/mbox_export.h"
#include "export/text_mirror.h"
#include "platform/listing.h"
#include "platform/screen.h"
#include "store/store.h"

namespace {
// Finds the named format in a table, gathers what its writer needs into one ExportJob, and returns
// the process exit code. Up to beginReplacedDir a failure just prints its line and returns; after
// it, each failing path also calls abandonReplacedDir. The writer and the helpers it calls report
// through job->failure, which is looked at once, after the mark is closed. An unlisted directory,
// an unreadable file or an unreadable index ends the export before the building directory is
// begun.
constexpr int kExitNothingCut = 1;
constexpr int kExitFailed = 2;

constexpr unsigned kMailKinds = pieceKindBit(PieceKind::SentMail);
// Takes away the note bit alone, so a kind added to kAllPieceKinds is loaded for jsonl without a
// change here.
constexpr unsigned kPieceKinds = kAllPieceKinds & ~pieceKindBit(PieceKind::Note);

struct Format {
  const char* name;
  // exportFormat ignores the result, so a writer has to record what went wrong in
  // ExportJob::failure.
  bool (*write)(ExportJob&, const Collection&);
  const char* shown;       ///< what is printed when it is done, after DIR
  unsigned indexKinds;     ///< the piece index's records it reads (pieceKindBit)
};
constexpr Format kFormats[] = {
    {"text", writeTextMirror, "", 0},
    {"mbox", writeMailboxes, "/received.mbox", kMailKinds},
    {"jsonl", writeJsonLines, "/pieces.jsonl", kPieceKinds},
};

// The match is exact, case included. The pointer leads into the constant table, so it stays valid
// and nobody frees it.
const Format* findFormat(const char* name) {
  for (const Format& f : kFormats)
    if (std::strcmp(f.name, name) == 0) return &f;
  return nullptr;
}

}  // namespace

bool isExportFormat(const char* format) { return findFormat(format) != nullptr; }

int exportFormat(Store& store, const char* formatName, const char* dir, const char* handle) {
  const Format* format = findFormat(formatName);
  if (!format) {
    errorLine("--export: no format %s; give text, mbox or jsonl", formatName);
    return kExitFailed;
  }
  auto job = std::make_unique<ExportJob>();
  if (!loadSjisTable(job->sjis)) {
    errorLine("--export: this system cannot convert Shift-JIS (CP932) to UTF-8");
    return kExitFailed;
  }
  job->store = &store;
  job->start = store.startDirectory();
  job->handle = handle ? handle : "";
  ReplacedDir where{DirOwner::Marked, "export"};
  std::string why;
  if (!checkReplacedDir(dir, job->start, where, why)) {
    errorLine("--export: %s", why.c_str());
    return kExitFailed;
  }
  DirEntry target;
  // A target that is missing or cannot be looked at gives the scan a default entry, not one left
  // half filled.
  if (!where.targetExists || !statEntry(where.target.c_str(), target)) target = DirEntry{};
  Collection collection;
  if (!scanCollection(store, target.device, target.inode, collection)) {
    errorLine("--export: cannot read the directory %s: %s", collection.unlisted.c_str(), std::strerror(errno));
    return kExitFailed;
  }
  // The scan can succeed and still have met an unreadable file. Its error number was stored then,
  // as errno may have changed since.
  if (!collection.unreadable.empty()) {
    errorLine("--export: cannot read %s: %s", collection.unreadable.c_str(), std::strerror(collection.unreadableError));
    return kExitFailed;
  }
  // Tested before the building directory is made, so that exit code 1 leaves nothing behind.
  if (collectionIsEmpty(collection)) {
    errorLine("--export: nothing was cut in %s; %s was not made", job->start.c_str(), where.target.c_str());
    return kExitNothingCut;
  }
  // The index is read as every file of the collection is: one that cannot
  // be read fails the export, rather than leave its pieces undivided.
  if (format->indexKinds && !loadPieceIndex(store, job->start, format->indexKinds, job->index)) {
    errorLine("--export: cannot read %s: %s; nothing was changed in %s", kPieceIndexName, std::strerror(errno),
              where.target.c_str());
    return kExitFailed;
  }
  if (!beginReplacedDir(where, why)) {
    errorLine("--export: %s", why.c_str());
    return kExitFailed;
  }
  job->building = where.building;
  // The mark is opened first because openExportFile and makeExportDir add a line to it for each
  // path they make. If it cannot be opened, the failure is already recorded and the writer is
  // skipped.
  if (beginExportMark(*job, format->name)) {
    format->write(*job, collection);
    closeExportFile(*job, job->mark);
  }
  // Read only after the mark is closed, since that close can itself record a failure.
  if (!job->failure.empty()) {
    abandonReplacedDir(where);
    errorLine("--export: %s; nothing was changed in %s", job->failure.c_str(), where.target.c_str());
    return kExitFailed;
  }
  if (!swapReplacedDir(where, why)) {
    abandonReplacedDir(where);
    errorLine("--export: %s", why.c_str());
    return kExitFailed;
  }
  // Text in `why` after a successful swap is a warning; the exit code stays 0.
  if (!why.empty()) errorLine("--export: %s", why.c_str());
  if (job->undecodable) errorLine("--export: %ld byte(s) in all shown as U+FFFD", job->undecodable);
  // With DIR at /tmp/out, mbox prints /tmp/out/received.mbox and text prints /tmp/out alone.
  screenPrintf("%s%s\n", where.target.c_str(), format->shown);
  screenFlush();
  return 0;
}
