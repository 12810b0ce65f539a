#include "talk/talk_command.h"

#include <cstring>

namespace {
const char* const kCommands[] = {"W",   "Q",   "U",   "H",   "R",   "T",    "RA",   "REP",  "REF",
                                 "ASS", "DIS", "RES", "CAN", "LOCK", "OPEN", "CLOSE"};

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `end` is the text's length without its line end.
bool endsIn(const char* text, size_t end, const char* word) {
  size_t n = std::strlen(word);
  if (end < n + 1 || text[end - n - 1] != '/') return false;
  for (size_t i = 0; i < n; ++i)
    if (upper(text[end - n + i]) != word[i]) return false;
  return true;
}
}  // namespace

bool endsInTalkCommand(const char* line) {
  size_t end = std::strlen(line);
  // The echo of a typed command ends in the line end the user typed.
  if (end > 0 && line[end - 1] == '\n') --end;
  for (const char* word : kCommands)
    if (endsIn(line, end, word)) return true;
  // "/R" and two digits: a room to move to.
  return end >= 4 && line[end - 4] == '/' && upper(line[end - 3]) == 'R' && isDigit(line[end - 2]) &&
         isDigit(line[end - 1]);
}
