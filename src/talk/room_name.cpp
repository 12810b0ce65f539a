// Room ids come straight from the log, so the name made here is held to its
// buffer and cleaned of "/" and of a split double-byte character before it
// becomes a file name.
#include "talk/room_name.h"

#include <cstring>

#include "text/ascii.h"
#include "text/sjis.h"

namespace {
constexpr int kMaxId = kRoomNameSize - 1 - 8;  // beside "room" and ".log"

bool isLineEnd(char c) { return c == '\0' || c == '\n'; }

// The name from the id's bytes. A "/" would lead out of the start directory.
// A lead byte whose partner was cut off would pair with the "." of ".log";
// it goes too. A long id is cut at the buffer, the room ids of the service
// being short.
void formName(char* name, const char* prefix, const char* id, int len) {
  if (len > kMaxId) len = kMaxId;
  std::memcpy(name, prefix, 4);
  char* out = name + 4;
  for (int i = 0; i < len; ++i) out[i] = id[i] == '/' ? '_' : id[i];
  for (int i = 0; i < len; ++i) {
    if (!isLeadByte(static_cast<unsigned char>(out[i]))) continue;
    if (i + 1 < len) ++i;
    else out[i] = '_';
  }
  std::memcpy(out + len, ".log", 5);
}
}  // namespace

bool declinesRoomLine(const char* line) {
  size_t len = std::strlen(line);
  return std::strncmp(line, "[Room", 5) == 0 && len >= 2 && line[len - 2] == '*';
}

void roomFileName(const char* line, char* name) {
  int len = int(std::strlen(line));
  if (std::strncmp(line, "[Room", 5) == 0) {
    // Column 5 is not part of the id.
    int n = 0;
    while (n < 4 && 6 + n < len && line[6 + n] != ']' && !isLineEnd(line[6 + n])) ++n;
    formName(name, "room", line + 6, n);
  } else if (line[7] == ' ') {
    int n = 0;
    while (line[8 + n] != ' ' && !isLineEnd(line[8 + n])) ++n;
    formName(name, "room", line + 8, n);
  } else {
    int n = 0;
    if (!isLineEnd(line[7])) {
      n = 1;
      while (n < 4 && isAsciiDigit(line[7 + n])) ++n;
    }
    formName(name, "Room", line + 7, n);
  }
}
