// What one run keeps outside its passes, from its start to its end: the
// options, the LogTable, the board selection list, and what the platform
// learnt of the disk. A process that runs the cutter more than once (the
// fuzz target) begins each run with resetRun; a pass needs none, as cutLog
// builds its context anew.
#pragma once

void resetRun();
