// The entry point: banner, command line, and the log run, which never
// returns.
#include <cstring>
#include <string>

#include "platform/directory.h"
#include "platform/process.h"
#include "platform/screen.h"
#include "run/board_list.h"
#include "run/log_table.h"
#include "run/options.h"
#include "run/quit.h"

int main(int argc, char** argv) {
  printBanner();
  if (!recordStartDirectory()) {
    errorLine("cannot tell the current directory");
    endProcess(kExitCannotOpenLog);
  }
  if (argc < 2) usage();

  std::string first, second;
  bool listWanted = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-') {
      setOptions(arg);
    } else if (first.empty()) {
      first = arg;
    } else if (second.empty()) {
      second = arg;
      listWanted = true;
    } else {
      quit(kExitTooManyOptions);
    }
  }
  if (second.empty()) second = first;
  if (listWanted) loadBoardList(first.c_str());
  cutLogs(second.c_str());
}
