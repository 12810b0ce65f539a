// The pages of boards, notes and rooms are named here, so that links to them
// can be written as they stand and no name from a log leads outside the site.
#include "export/safe_name.h"

namespace {
constexpr size_t kReadableMax = 48;

bool plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
}  // namespace

std::string pageName(const char* kind, long number, const std::string& name) {
  std::string page = std::string(kind) + "-" + std::to_string(number);
  std::string readable;
  for (unsigned char c : name) {
    if (readable.size() == kReadableMax) break;
    if (plain(c)) readable += char(c);
    // A dot only between two kept characters: no "..", no dot at an end.
    else if (c == '.' && !readable.empty() && readable.back() != '.') readable += '.';
    else if (!readable.empty() && readable.back() != '_' && readable.back() != '.') readable += '_';
  }
  while (!readable.empty() && (readable.back() == '.' || readable.back() == '_')) readable.pop_back();
  if (!readable.empty()) page += "-" + readable;
  return page + ".html";
}
