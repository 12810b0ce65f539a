// Topics: the text after a "Subject: " line, cut into topics.log.
#pragma once
#include "scan/pass_state.h"
#include "scan/piece_end.h"

/// Entered with the "Subject: " line in currentLine.
PieceEnd cutTopic(PassState& pass);
