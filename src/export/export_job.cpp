// The files of an export are opened and closed through here, so that a
// failure is put in words where it happens and only the first is kept.
#include "export/export_job.h"

#include <cerrno>
#include <cstring>

#include "export/replaced_dir.h"
#include "platform/screen.h"
#include "store/plain_paths.h"

// Creates what the writers ask for below job.building and lists each path in job.mark once it
// exists, so the mark is opened before the first file and closed after the last. Failures become
// text in job.failure, built from errno, with EIO standing in when errno is 0.
void exportFailed(ExportJob& job, const std::string& what) {
  if (job.failure.empty()) job.failure = what + ": " + std::strerror(errno ? errno : EIO);
}

bool beginExportMark(ExportJob& job, const char* format) {
  if (!createOutFile(job.mark, (job.building + "/" + kExportMark).c_str())) {
    exportFailed(job, std::string("cannot create ") + kExportMark);
    return false;
  }
  outWrite(job.mark, std::string(format) + "\n");
  return true;
}

bool openExportFile(ExportJob& job, OutFile& file, const std::string& rel) {
  if (createOutFile(file, (job.building + "/" + rel).c_str())) {
    // Listed only after creation succeeds, so a name that was already taken gets no second line.
    outWrite(job.mark, rel + "\n");
    return true;
  }
  if (errno != EEXIST) exportFailed(job, "cannot create " + rel);
  return false;
}

bool makeExportDir(ExportJob& job, const std::string& rel) {
  if (makePlainDirectory((job.building + "/" + rel).c_str())) {
    outWrite(job.mark, rel + "\n");
    return true;
  }
  if (errno != EEXIST) exportFailed(job, "cannot make " + rel);
  return false;
}

bool closeExportFile(ExportJob& job, OutFile& file) {
  if (closeOutFile(file)) return true;
  // The error kept in the file wins over errno, and goes into errno because exportFailed takes its
  // reason from there.
  errno = file.error ? file.error : errno;
  exportFailed(job, "cannot write " + file.path);
  return false;
}

void countUndecodable(ExportJob& job, const std::string& file, long bytes) {
  if (bytes == 0) return;
  job.undecodable += bytes;
  errorLine("%s: %ld byte(s) are not Shift-JIS; shown as U+FFFD", file.c_str(), bytes);
}
