// What one run keeps outside its passes, from its start to its end: the
// options, the LogTable and the board selection list. (What is known of the
// disk is the run's Store.) A process that runs the cutter more than once
// (the fuzz target) begins each run with resetRun and a fresh Store; a pass
// needs none, as cutLog builds its context anew.
#pragma once

void resetRun();
