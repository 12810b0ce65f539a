// The pages of boards, notes and rooms are named here, so that links to them
// can be written as they stand and no name from a log leads outside the site.
// A Shift-JIS character is read whole: its trail byte may look like an ASCII
// letter and never counts as one.
#include "export/safe_name.h"

#include "export/sjis_decode.h"
#include "text/sjis.h"

namespace {
constexpr size_t kReadableMax = 48;

bool plain(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Kana, kanji and full-width letters and digits: readable in a file name
// on every system, and nothing in them is special to a path or a link.
bool readableWide(const Utf8Char& ch) {
  if (ch.len != 3) return false;
  unsigned cp = (unsigned(ch.bytes[0] & 0x0f) << 12) | (unsigned(ch.bytes[1] & 0x3f) << 6) | unsigned(ch.bytes[2] & 0x3f);
  return (cp >= 0x3041 && cp <= 0x3096) || (cp >= 0x30a1 && cp <= 0x30fa) || cp == 0x30fc || cp == 0x3005 ||
         (cp >= 0x4e00 && cp <= 0x9fff) || (cp >= 0xff10 && cp <= 0xff19) || (cp >= 0xff21 && cp <= 0xff3a) ||
         (cp >= 0xff41 && cp <= 0xff5a) || (cp >= 0xff66 && cp <= 0xff9f);
}

void separate(std::string& readable) {
  if (!readable.empty() && readable.back() != '_' && readable.back() != '.') readable += '_';
}
}  // namespace

std::string pageName(const char* kind, long number, const std::string& name, const SjisTable* table) {
  std::string page = std::string(kind) + "-" + std::to_string(number);
  std::string readable;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c >= 0x80) {
      const Utf8Char* ch = nullptr;
      if (isLeadByte(c) && i + 1 < name.size()) {
        if (table) ch = &sjisDouble(*table, c, static_cast<unsigned char>(name[i + 1]));
        ++i;  // the trail byte is part of the character, whatever it looks like
      } else if (table && !isLeadByte(c)) {
        ch = &sjisSingle(*table, c);
      }
      if (ch && readableWide(*ch)) {
        if (readable.size() + ch->len > kReadableMax) break;
        readable.append(ch->bytes, ch->len);
      } else {
        separate(readable);
      }
      continue;
    }
    if (readable.size() >= kReadableMax) break;
    if (plain(c)) readable += char(c);
    // A dot only between two kept characters: no "..", no dot at an end.
    else if (c == '.' && !readable.empty() && readable.back() != '.') readable += '.';
    else separate(readable);
  }
  while (!readable.empty() && (readable.back() == '.' || readable.back() == '_')) readable.pop_back();
  if (!readable.empty()) page += "-" + readable;
  return page + ".html";
}
