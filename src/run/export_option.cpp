// --export is answered before anything of a cut, as --html is: it writes
// only its own directory, and waits for a cut under way here so that no
// piece is read half written.
#include "run/export_option.h"

#include <cstring>

#include "export/export_formats.h"
#include "platform/os_calls.h"
#include "platform/screen.h"
#include "run/html_option.h"
#include "scan/failure.h"
#include "store/store.h"

bool answerFormatExport(Store& store, int argc, char** argv, int& code) {
  int at = 0;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--export") == 0) at = i;
  if (at == 0) return false;
  if (argc != 4 || at != 1) {
    errorLine("--export takes a format and one directory and nothing else: snipwell --export text|mbox|jsonl DIR");
    code = kExitTooManyOptions;
    return true;
  }
  if (!isExportFormat(argv[2])) {
    errorLine("--export: no format %s; give text, mbox or jsonl", argv[2]);
    code = kExitTooManyOptions;
    return true;
  }
  if (!startExport(store, code)) return true;
  const char* handle = os::environment("HANDLE");
  code = exportFormat(store, argv[2], argv[3], handle);
  return true;
}
