// The board capture files each note under names made from the log's own
// header and note lines; here those names are cut as 8.3 names were, and
// made harmless, before anything touches the disk.
#include "board/board_name.h"

#include <array>
#include <cstring>

#include "text/ascii.h"
#include "text/sjis.h"

namespace {
// Longer first parts of a one-dot name are cut here, as 8.3 names were.
constexpr size_t kDirNameBytes = 8;

void replaceSlashes(char* name) {
  for (char* p = name; *p; ++p)
    if (*p == '/') *p = '_';
}

void copyPart(char* out, const char* from, size_t len) {
  std::memcpy(out, from, len);
  out[len] = '\0';
  replaceSlashes(out);
}

// A directory part is never used when unusable; harmless all the same.
void copyDirPart(char* out, const char* from, size_t len) {
  copyPart(out, from, len);
  makeHarmless(out);
}

// Bytes that no MS-DOS directory name may hold: control bytes and these.
constexpr std::array<bool, 256> kNotInDosName = [] {
  std::array<bool, 256> no{};
  for (int c = 0; c < 0x20; ++c) no[size_t(c)] = true;
  for (const char* p = ".\"*+,/:;<=>?[\\]|"; *p; ++p) no[static_cast<unsigned char>(*p)] = true;
  return no;
}();
}  // namespace

bool isDosDirectoryName(const char* part, size_t len) {
  if (len == 0) return false;
  for (size_t i = 0; i < len; ++i) {
    unsigned char c = static_cast<unsigned char>(part[i]);
    // A trail byte may be "\" or "[": it belongs to its character. A byte
    // that cannot be one (a tab, an ESC, a line end) is judged on its own.
    if (isLeadByte(c) && i + 1 < len && isTrailByte(static_cast<unsigned char>(part[i + 1]))) {
      ++i;
      continue;
    }
    if (kNotInDosName[c]) return false;
  }
  return true;
}

void makeHarmless(char* name) {
  replaceSlashes(name);
  if (std::strcmp(name, ".") == 0) std::strcpy(name, "_");
  if (std::strcmp(name, "..") == 0) std::strcpy(name, "__");
}

void deriveBoardName(const char* header, BoardName& out) {
  size_t len = std::strlen(header);
  if (len > 255) len = 255;
  // The name lies between "<" and the last two bytes, whatever they are.
  size_t nameEnd = len > 3 ? len - 2 : 1;
  const char* name = header + 1;
  size_t nameLen = nameEnd - 1;
  out = BoardName{};

  const char* dot = static_cast<const char*>(std::memchr(name, '.', nameLen));
  if (!dot) {
    // The directory then runs to the line end, ">" included: never made.
    size_t firstLen = len > 1 ? len - 1 : 0;
    copyDirPart(out.boardDir, name, firstLen);
    out.dirUsable = isDosDirectoryName(name, firstLen);
    copyPart(out.notePrefix, name, nameLen);
    std::strcat(out.notePrefix, ".");
    return;
  }
  size_t firstLen = size_t(dot - name);
  const char* rest = dot + 1;
  size_t restLen = nameLen - firstLen - 1;
  const char* dot2 = static_cast<const char*>(std::memchr(rest, '.', restLen));
  if (dot2) {
    size_t middleLen = size_t(dot2 - rest);
    copyDirPart(out.parentDir, name, firstLen);
    char middle[256];
    copyDirPart(middle, rest, middleLen);
    std::strcpy(out.boardDir, out.parentDir);
    std::strcat(out.boardDir, "/");
    std::strcat(out.boardDir, middle);
    out.nested = true;
    out.parentUsable = isDosDirectoryName(name, firstLen);
    out.dirUsable = out.parentUsable && isDosDirectoryName(rest, middleLen);
    copyPart(out.notePrefix, dot2 + 1, nameLen - firstLen - 1 - middleLen - 1);
  } else {
    if (firstLen > kDirNameBytes) firstLen = kDirNameBytes;
    copyDirPart(out.boardDir, name, firstLen);
    out.dirUsable = isDosDirectoryName(name, firstLen);
    copyPart(out.notePrefix, rest, restLen);
  }
  std::strcat(out.notePrefix, ".");
}

int16_t buildNoteFileName(const char* notePrefix, const char* noteLine, char* out) {
  size_t lineLen = std::strlen(noteLine);
  const char* text = noteLine + (lineLen > 5 ? 5 : lineLen);
  size_t textLen = 0;
  while (textLen < 4 && text[textLen] && text[textLen] != ' ' && text[textLen] != '\n') ++textLen;
  // A number of five digits or more keeps them all, so that it cannot take
  // the file of the note its first four digits name.
  bool allDigits = textLen == 4;
  for (size_t i = 0; i < textLen; ++i) allDigits = allDigits && isAsciiDigit(text[i]);
  if (allDigits)
    while (isAsciiDigit(text[textLen])) ++textLen;

  long number = 0;
  size_t i = 0;
  bool negative = false;
  if (i < textLen && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < textLen && isAsciiDigit(text[i]) && number < 100000; ++i) number = number * 10 + (text[i] - '0');
  if (negative) number = -number;

  const char* zeros = number >= 1 && number <= 9 ? "00" : number >= 10 && number <= 99 ? "0" : "";
  size_t prefixLen = std::strlen(notePrefix);
  if (prefixLen > 255) prefixLen = 255;
  size_t zerosLen = std::strlen(zeros);
  if (textLen > kNoteFileNameSize - 1 - prefixLen - zerosLen) textLen = kNoteFileNameSize - 1 - prefixLen - zerosLen;
  std::memcpy(out, notePrefix, prefixLen);
  std::memcpy(out + prefixLen, zeros, zerosLen);
  std::memcpy(out + prefixLen + zerosLen, text, textLen);
  out[prefixLen + zerosLen + textLen] = '\0';
  makeHarmless(out);
  if (number > 32767) number = 32767;
  if (number < -32768) number = -32768;
  return int16_t(number);
}
