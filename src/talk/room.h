// Talk rooms (-t): each visit, reformatted, appended to a file per room.
#pragma once
#include "scan/pass_state.h"

enum class RoomOutcome { Declined, Done, LogEnded };

/// Entered with a room line ("[Room" or "-- Room") in currentLine.
RoomOutcome cutRoom(PassState& pass);
