// Chat rooms, from "-- entering room" to "-- exit --", cut into chat.log.
#pragma once
#include "scan/pass_context.h"
#include "scan/piece_end.h"

PieceEnd cutChat(PassContext& pass);
