// Board names as a header shows them, "<ABC.DEF>", and the directory and
// note file names made from them. Pure functions: nothing here touches the
// disk.
//
// Every name here comes from a log, so none may reach outside the start
// directory: a "/" becomes "_", a whole name "." or ".." becomes "_" or
// "__", and a directory part the old system could not have made (one that
// is empty or holds a control byte, a "." or one of " * + , / : ; < = > ? [
// \ ] |) is never made or entered, as it never was there.
#pragma once
#include <cstddef>
#include <cstdint>

struct BoardName {
  char boardDir[256] = "";    ///< relative to the start directory: "ABC" or "ABC/DEF"
  char parentDir[256] = "";   ///< the first part, made first for a two-level board
  char notePrefix[256] = "";  ///< the front of every note file name, ending in "."
  bool nested = false;        ///< boardDir has two levels
  bool dirUsable = false;     ///< boardDir may be made and entered
  bool parentUsable = false;  ///< parentDir may be made
};

/// The board's directory and note prefix from its header line, line end
/// included: ABC.DEF gives ABC and DEF., ABC.DEF.GHI gives ABC/DEF and GHI.,
/// ABCDEFGHI.XYZ gives ABCDEFGH and XYZ.
void deriveBoardName(const char* header, BoardName& out);

/// True when the old system could have made a directory of this name.
bool isDosDirectoryName(const char* part, size_t len);

/// "/" bytes become "_"; a whole "." or ".." becomes "_" or "__".
void makeHarmless(char* name);

/// Room for any note file name made from a log line.
inline constexpr size_t kNoteFileNameSize = 512;

/// `notePrefix`, the zeros that make a number of 1 to 99 three digits, and
/// the number text (the note line's bytes 6 to 9 up to a blank): DEF.005.
/// Returns the note number.
int16_t buildNoteFileName(const char* notePrefix, const char* noteLine, char* out);
