// Topics: the text after a "Subject: " line, cut into topics.log.
#pragma once
#include "scan/pass_context.h"
#include "scan/piece_end.h"

/// Entered with the "Subject: " line in currentLine.
PieceEnd cutTopic(PassContext& pass);
