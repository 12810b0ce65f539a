#include "talk/room.h"

#include <cstring>

#include "platform/directory.h"
#include "platform/screen.h"
#include "talk/reform_room.h"
#include "talk/room_name.h"

PieceEnd cutRoom(PassContext& pass) {
  std::strcpy(pass.workLine, pass.currentLine);
  if (declinesRoomLine(pass.workLine)) return PieceEnd::Declined;
  char name[kRoomNameSize];
  roomFileName(pass.workLine, name);
  // The colour escapes carry the text with them: -h leaves out the whole notice.
  if (!pass.options.hideStatus) {
    screenPrintf("%c[%dmReform:%s", 0x1b, 32, pass.workLine);
    screenPrintf(" File :%s%c[%dm\n", name, 0x1b, 0);
  }
  ++pass.counts.roomVisits;
  enterStartDirectory();
  return reformRoom(pass, name);
}
