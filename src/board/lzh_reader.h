// Reading LHA archives through liblhasa: the members' names, sizes and
// methods, and a member's bytes, from a buffer or from a file read through
// the platform seam.
//
// liblhasa rather than libarchive: it reads LHA only (every method, header
// levels 0 to 3), and hands over the header's bytes as they are, so a
// Shift-JIS name is read byte for byte; libarchive converts names to the
// locale's character set (a Shift-JIS name fails unless it is told
// hdrcharset=CP932, and then it arrives as UTF-8), and brings in every
// other archive format with it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LzhEntry {
  /// The name as the header stores it, directory parts and file name
  /// joined by "\" (a level 0 or 1 name as its bytes are, separators and
  /// all); no case is changed.
  std::string name;
  std::string method;  ///< "-lh5-", "-lh0-", ...
  uint64_t size = 0;
  uint64_t packedSize = 0;
  uint16_t crc = 0;  ///< the CRC-16 of the original bytes, as stored
  int level = 0;     ///< the header level
  int64_t modified = 0;  ///< the member's time of change as the header has it, Unix time
};

struct LzhListing {
  std::vector<LzhEntry> members;
  /// Every member decoded to its size and CRC, and the archive read to its
  /// end mark with nothing after it.
  bool whole = false;
};

/// The largest member decoded, in bytes; a larger one reads as one that
/// does not decode.
inline constexpr uint64_t kLzhMemberLimit = 64u << 20;

/// The members of the archive in `bytes`, each decoded to check it.
LzhListing listLzhArchive(const unsigned char* bytes, size_t size);

/// The members' headers alone, their data passed over undecoded: enough
/// to extend the archive or look for a name, at a cost that does not grow
/// with what the members hold. `whole`: the headers led to the end mark,
/// the last byte.
LzhListing listLzhHeaders(const unsigned char* bytes, size_t size);

enum class LzhHeld { No, Yes, CannotTell };

/// Member names compare as MS-DOS names do: ASCII letters without case,
/// "/" and "\" alike, the bytes of a Shift-JIS character as they are.
bool sameLzhName(std::string_view a, std::string_view b);

/// Whether the archive holds a member named `member` ("ABC\DEF.005") by
/// sameLzhName. "No" only from headers read whole to the end mark.
LzhHeld lzhArchiveHolds(const unsigned char* bytes, size_t size, std::string_view member);

/// The bytes of the first member whose stored name is `name` (exact
/// bytes); false when there is none, or its bytes do not decode to their
/// size and CRC.
bool extractLzhMember(const unsigned char* bytes, size_t size, std::string_view name, std::string& out);

/// Every member named `member` by sameLzhName, in the archive's order,
/// each with its bytes; a member that does not decode to its size and CRC
/// is left out.
std::vector<std::pair<LzhEntry, std::string>> extractLzhMembers(const unsigned char* bytes, size_t size,
                                                                std::string_view member);

/// Calls `visit` with each member in the archive's order, its bytes and
/// whether they decoded to their size and CRC (no bytes when not), until
/// it returns false. True when the archive was read whole.
bool forEachLzhMember(const unsigned char* bytes, size_t size,
                      bool (*visit)(const LzhEntry& entry, bool decoded, const std::string& data, void* context),
                      void* context);

/// The whole file at `path`, read through the platform seam; false with
/// `error` (errno) when it cannot be opened or read. A missing file is
/// ENOENT.
bool readArchiveFile(const char* path, std::string& out, int& error);
