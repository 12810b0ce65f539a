// Talk commands: what a user types in a talk room to steer it ("/W", "/R12",
// "/CLOSE"). Their echo lines are not talk and stay out of the room file.
#pragma once

/// True when the cleaned bracket line ends in "/" and a talk command, before
/// its line end if it has one. Letters match without case; "/" and digits
/// only as themselves.
bool endsInTalkCommand(const char* line);
