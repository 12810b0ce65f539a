#include "run/html_option.h"

#include <cstring>

#include "export/export_site.h"
#include "platform/process.h"
#include "platform/run_lock.h"
#include "platform/screen.h"
#include "run/log_table.h"
#include "run/quit.h"
#include "store/store.h"

void answerHtmlExport(int argc, char** argv) {
  int at = 0;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--html") == 0) at = i;
  if (at == 0) return;
  if (argc != 3 || at != 1) {
    errorLine("--html takes one directory and nothing else: snipwell --html DIR");
    endProcess(kExitTooManyOptions);
  }
  Store store;
  if (!store.recordStart()) {
    errorLine("cannot tell the current directory");
    endProcess(kExitCannotOpenLog);
  }
  // A cut under way here is waited for, so that no piece is read half
  // written; the lock file is not made, since the export writes only DIR.
  lockStartDirectory(store.startDirectory(), tellWaitingForRun, false);
  endProcess(exportSite(store, argv[2]));
}
