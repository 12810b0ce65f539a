// The room file of a talk-room visit, named after the room id that the room
// line carries. Pure: nothing here touches a file.
//
//   "[Room 12] hello"  -> room12.log    (columns 6-9, cut before "]")
//   "-- Room 7 came"   -> room7.log     (from column 8 to the next blank)
//   "-- Room12345"     -> Room1234.log  (column 7, then up to three digits)
#pragma once

/// 13 characters and a NUL: "room", at most five id bytes, ".log".
inline constexpr int kRoomNameSize = 14;

/// True for a "[Room" line whose byte before its last byte is "*" (its last
/// character before the line end): such a line opens no visit.
bool declinesRoomLine(const char* roomLine);

/// Writes the room file's name for a "[Room" or "-- Room" line into `name`
/// (kRoomNameSize bytes). The name is always a plain file name of the start
/// directory: no "/" survives, and an id ends at the line end.
void roomFileName(const char* roomLine, char* name);
