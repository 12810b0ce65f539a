#include "run/run_state.h"

#include <cstring>

#include "platform/caches.h"
#include "run/board_list.h"
#include "run/log_table.h"
#include "run/options.h"

void resetRun() {
  runOptions = RunOptions{};
  runModes = RunModes{};
  std::memset(&logTable, 0, sizeof logTable);
  boardList = BoardSelectionList{};
  forgetCaches();
}
