// Board notes: board headers, board directories, note files and bodies.
#pragma once
#include "scan/pass_context.h"
#include "scan/piece_end.h"

/// Entered with a line of board header shape in currentLine. Declined for
/// the two host screens that have that shape too.
PieceEnd cutBoard(PassContext& pass);
