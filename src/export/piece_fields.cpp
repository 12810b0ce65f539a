// The host's fixed forms are read here alone, so that the mail headers and
// the JSON records name the same handles and dates.
#include "export/piece_fields.h"

#include <algorithm>
#include <cstring>

#include "text/ascii.h"

namespace {
// A longer run of bytes is refused whole, not cut to this length.
constexpr size_t kHandleMax = 32;
const char kTelegramSent[] = "Telegram send to ";
const char kSender[] = "Sender : ";
const char kDate[] = "Date   : ";
const char kNote[] = "Note ";

// The length is compared first because memcmp reads all `n` bytes, and the line may be shorter.
bool begins(const char* line, size_t len, const char* text) {
  size_t n = std::strlen(text);
  return len >= n && std::memcmp(line, text, n) == 0;
}

// The index after the `n`th blank-separated word, from `at`.
size_t afterWords(const char* line, size_t len, size_t at, int n) {
  // With `n` 0 only blanks are passed over. When the words run out, the result stops at the line
  // end or at `len`, where handleAt finds an empty handle.
  for (int i = 0; i < n; ++i) {
    while (at < len && line[at] == ' ') ++at;
    while (at < len && line[at] != ' ' && line[at] != '\n') ++at;
  }
  while (at < len && line[at] == ' ') ++at;
  return at;
}

// The caller makes sure that `n` bytes are there. On false `value` holds the digits read so far
// and is not to be used.
bool digits(const char* p, int n, int& value) {
  value = 0;
  for (int i = 0; i < n; ++i) {
    if (!isAsciiDigit(p[i])) return false;
    value = value * 10 + (p[i] - '0');
  }
  return true;
}
}  // namespace

std::string handleAt(const char* line, size_t len, size_t at) {
  size_t end = at;
  while (end < len && line[end] != ' ' && line[end] != ']' && line[end] != ')' && line[end] != '\n' &&
         line[end] != '\t')
    ++end;
  if (end == at || end - at > kHandleMax) return "";
  return std::string(line + at, end - at);
}

std::string handleOfLine(LineKind kind, const char* line, size_t len) {
  switch (kind) {
    case LineKind::Telegram:
      // The sent form is tried first, since otherwise its first word, "Telegram", would be taken
      // for the handle.
      if (begins(line, len, kTelegramSent)) return handleAt(line, len, sizeof kTelegramSent - 1);
      return handleAt(line, len, 0);
    case LineKind::Room:
      // A room line may name its handle in round brackets; one without them is read on as a chat
      // line.
      if (len > 1 && line[0] == '(') return handleAt(line, len, 1);
      [[fallthrough]];
    case LineKind::Chat:
      if (len > 1 && line[0] == '[') {
        std::string h = handleAt(line, len, 1);
        // The bracket must close right after the handle: for "[JIRO]" the handle has 4 bytes, so
        // `end` is 5, where the "]" stands. "[JIRO x]" stops at the blank and gives nothing.
        size_t end = 1 + h.size();
        return end < len && line[end] == ']' ? h : "";
      }
      return "";
    case LineKind::Mail:
      return begins(line, len, kSender) ? handleAt(line, len, afterWords(line, len, sizeof kSender - 1, 0)) : "";
    case LineKind::Note:
      // The handle is the third word, after "Note" and one more.
      return begins(line, len, kNote) ? handleAt(line, len, afterWords(line, len, 0, 2)) : "";
    case LineKind::None:
      break;
  }
  return "";
}

void addHandle(std::vector<std::string>& handles, const std::string& handle) {
  if (!handle.empty() && std::find(handles.begin(), handles.end(), handle) == handles.end()) handles.push_back(handle);
}

// `at` must not be past `len`, or the unsigned `len - at` would wrap and pass the length check.
// `t` is written only once every check has passed, so on false it keeps its old value.
bool hostDateAt(const char* line, size_t len, size_t at, StampTime& t) {
  while (at < len && line[at] == ' ') ++at;
  // yy/mm/dd hh:mm
  if (len - at < 14 || line[at + 2] != '/' || line[at + 5] != '/' || line[at + 8] != ' ' || line[at + 11] != ':')
    return false;
  const char* p = line + at;
  int y, mo, d, h, mi;
  if (!digits(p, 2, y) || !digits(p + 3, 2, mo) || !digits(p + 6, 2, d) || !digits(p + 9, 2, h) ||
      !digits(p + 12, 2, mi))
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59) return false;
  t = StampTime{};
  // 94 gives 1994, 80 gives 1980 and 79 gives 2079.
  t.year = y < 80 ? 2000 + y : 1900 + y;
  t.month = mo;
  t.day = d;
  t.hour = h;
  t.minute = mi;
  return true;
}

bool hostDateOfLine(LineKind kind, const char* line, size_t len, StampTime& t) {
  switch (kind) {
    case LineKind::Mail:
      return begins(line, len, kDate) && hostDateAt(line, len, sizeof kDate - 1, t);
    case LineKind::Telegram:
      // In a received telegram the date follows the sender's handle, so one word is skipped; on a
      // "Note" line it follows the writer, after three.
      return !begins(line, len, kTelegramSent) && hostDateAt(line, len, afterWords(line, len, 0, 1), t);
    case LineKind::Note:
      return begins(line, len, kNote) && hostDateAt(line, len, afterWords(line, len, 0, 3), t);
    default:
      return false;
  }
}

