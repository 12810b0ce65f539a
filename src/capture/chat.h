// Chat rooms, from "-- entering room" to "-- exit --", cut into chat.log.
#pragma once
#include "scan/pass_state.h"

/// True when the log ended inside the room.
bool cutChat(PassState& pass);
