#include "talk/room.h"
// Placeholder until the talk-room capture lands.
RoomOutcome cutRoom(PassState&) { return RoomOutcome::Declined; }
