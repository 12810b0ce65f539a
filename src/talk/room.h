// Talk rooms (-t): each visit, reformatted, appended to a file per room.
#pragma once
#include "scan/pass_context.h"
#include "scan/piece_end.h"

/// Entered with a room line ("[Room" or "-- Room") in currentLine. Declined for a "[Room" line
/// that opens no visit.
PieceEnd cutRoom(PassContext& pass);
