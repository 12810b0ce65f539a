// Making LHA archive members and appending one to an archive, in memory.
//
// A member is written with a level 1 header, OS id 'M': the level MS-DOS
// archivers wrote by default. LHA 2.x reads it, and so does every reader
// of today (lhasa, libarchive, lha); a reader that knows only level 0
// still finds the file name in the base header and walks past the member
// (the packed size counts the extended area). Level 2 is unknown to
// readers before LHA 2.x; level 0 has no OS id and no room for a
// directory but in the name.
//
// The caller names the member as MS-DOS archivers did, "\" between the
// parts, in Shift-JIS. The file name goes into the base header and the
// directory into the directory header (0x02), its parts separated by 0xFF:
// today's readers take a "\" in the base name apart inside a Shift-JIS
// character whose second byte is 0x5C (lhasa makes 表X\DEF.005 into
// three parts), or not at all (libarchive). The "\" is told from such a
// second byte by reading the name as Shift-JIS.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum class LzhWriteError {
  None,
  NameEmpty,     ///< no file name: empty, or ending in "\"
  NameTooLong,   ///< more bytes than a level 1 header holds
  TooLarge,      ///< the sizes do not fit the header's 32 bits
  NotAnArchive,  ///< the existing bytes are not a whole archive down to its end mark
  Read,          ///< the existing archive could not be read
  Open,
  Write,
  Close,
  Rename,
  ReadBack,  ///< the archive on disk did not read back holding the member
};

/// The longest file name (the part after the last "\") and directory a
/// level 1 header holds.
constexpr size_t kLzhMaxFileName = 230;
constexpr size_t kLzhMaxDirectory = 65535 - 3;

struct NewLzhMember {
  std::string_view name;  ///< stored as given: "BOARDDIR\NOTEFILE" in Shift-JIS
  const unsigned char* bytes = nullptr;
  size_t size = 0;
  uint16_t dosDate = 0;  ///< the member's time, in MS-DOS form
  uint16_t dosTime = 0;
};

/// The member's header and packed data: -lh5-, or -lh0- (stored) when
/// compressing does not make it smaller, as LHA does.
LzhWriteError lzhMemberBytes(const NewLzhMember& member, std::string& out);

/// `archive` (empty for none) with `member` appended before its end mark.
/// Every byte before the end mark stays as it was; the archive may have
/// been written by any LHA at header levels 0, 1 and 2. `addedAt`, when
/// given, is set to where the new member begins: from there to the end the
/// bytes are an archive of it alone, to read back without walking the
/// rest.
LzhWriteError appendLzhMember(std::string_view archive, const NewLzhMember& member, std::string& out,
                              size_t* addedAt = nullptr);

/// As appendLzhMember, for an archive already known to be whole (read
/// through the library to its end mark): its headers are not read again.
LzhWriteError appendToWholeLzhArchive(std::string_view archive, const NewLzhMember& member, std::string& out,
                                      size_t* addedAt = nullptr);

/// A short English phrase for messages ("the archive is not an LZH archive").
const char* lzhWriteErrorText(LzhWriteError error);
