// The room reformatting asks this of every bracket line of a visit, so most
// lines are turned away by one look for a "/" near their end before any
// command is compared.
#include "talk/talk_command.h"

#include <cstring>

#include "text/ascii.h"

namespace {
constexpr char kCommands[][6] = {"W",   "Q",   "U",   "H",   "R",    "T",    "RA",   "REP",
                                 "REF", "ASS", "DIS", "RES", "CAN", "LOCK", "OPEN", "CLOSE"};
constexpr size_t kLongest = 5;  // CLOSE

// `end` is the text's length without its line end.
bool endsIn(const char* text, size_t end, const char* word) {
  size_t n = std::strlen(word);
  if (end < n + 1 || text[end - n - 1] != '/') return false;
  for (size_t i = 0; i < n; ++i)
    if (upperAscii(text[end - n + i]) != word[i]) return false;
  return true;
}
}  // namespace

bool endsInTalkCommand(const char* line) {
  size_t end = std::strlen(line);
  // The echo of a typed command ends in the line end the user typed.
  if (end > 0 && line[end - 1] == '\n') --end;
  // Every command is a "/" and at most five letters: talk that has no "/"
  // so near its end (nearly all of it) is no command.
  size_t looked = end < kLongest + 1 ? end : kLongest + 1;
  if (!std::memchr(line + end - looked, '/', looked)) return false;
  for (const char* word : kCommands)
    if (endsIn(line, end, word)) return true;
  // "/R" and two digits: a room to move to.
  return end >= 4 && line[end - 4] == '/' && upperAscii(line[end - 3]) == 'R' && isAsciiDigit(line[end - 2]) &&
         isAsciiDigit(line[end - 1]);
}
