// --html is answered before anything of a cut: it writes only its own
// directory, and waits for a cut under way here so that no piece is read
// half written.
#include "run/html_option.h"

#include <cstring>

#include "export/export_site.h"
#include "platform/run_lock.h"
#include "platform/screen.h"
#include "run/log_table.h"
#include "scan/failure.h"
#include "store/store.h"

bool answerHtmlExport(Store& store, int argc, char** argv, int& code) {
  int at = 0;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--html") == 0) at = i;
  if (at == 0) return false;
  if (argc != 3 || at != 1) {
    errorLine("--html takes one directory and nothing else: snipwell --html DIR");
    code = kExitTooManyOptions;
    return true;
  }
  if (startExport(store, code)) code = exportSite(store, argv[2]);
  return true;
}

bool startExport(Store& store, int& code) {
  if (!store.recordStart()) {
    errorLine("cannot tell the current directory");
    code = kExitCannotOpenLog;
    return false;
  }
  // The lock file is not made, since the export writes only DIR.
  lockStartDirectory(store.startDirectory(), tellWaitingForRun, false);
  return true;
}
