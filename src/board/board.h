// Board notes: board headers, board directories, note files and bodies.
#pragma once
#include "scan/pass_state.h"

enum class BoardOutcome { Declined, Done, LogEnded };

/// Entered with a line of board header shape in currentLine.
BoardOutcome cutBoard(PassState& pass);
