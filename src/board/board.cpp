#include "board/board.h"
// Placeholder until the board capture lands.
BoardOutcome cutBoard(PassState&) { return BoardOutcome::Declined; }
