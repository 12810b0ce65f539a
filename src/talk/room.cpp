// The dispatcher's way into a talk-room visit: the room's file is named and
// the user told, then reform_room reads the visit itself.
#include "talk/room.h"

#include <cstring>

#include "platform/screen.h"
#include "talk/reform_room.h"
#include "talk/room_name.h"
#include "scan/notice.h"

PieceEnd cutRoom(PassContext& pass) {
  std::strcpy(pass.workLine, pass.currentLine);
  if (declinesRoomLine(pass.workLine)) return PieceEnd::Declined;
  char name[kRoomNameSize];
  roomFileName(pass.workLine, name);
  // The colour escapes carry the text with them: -h leaves out the whole notice.
  if (!pass.options.hideStatus && (pass.options.kinds & kCutTalk)) {
    printColour(kColourRoom);
    screenPrint("Reform:");
    screenPrint(pass.workLine);
    screenPrint(" File :");
    screenPrint(name);
    printColour(0);
    screenPrint("\n");
  }
  ++pass.counts.roomVisits;
  return reformRoom(pass, name);
}
