/*
 * Returns the run's shared options, tables and lists to defaults by assigning fresh objects.
 */
#include "run/run_state.h"

#include "run/board_list.h"
#include "run/log_table.h"
#include "run/options.h"

void resetRun() {
  runOptions = RunOptions{};
  runModes = RunModes{};
  logTable = LogTable{};
  boardList = BoardSelectionList{};
}
