// The piece index: `.snipwell-pieces` in the start directory, where each cut
// records where every piece it writes begins, so that readers of the
// collection can tell pieces apart that the files themselves do not
// separate (the telegrams of one log, the visits of a talk room), which run
// wrote a piece, and what the files leave out (the note a mail was sent
// from). The capture files stay exactly as they are; the index only adds.
//
// A text file: the heading line, then one record a line, LF ended, of
// TAB-separated fields:
//
//   run     the run that wrote it: how many ledger records there were when
//           the run began (a stopped run and the same command run again are
//           one run)
//   kind    stamp, telegram, chat, topic, mail, sendmail, note or room
//   path    the file written, relative to the start directory
//   offset  where in the file the piece begins, in bytes on the disk
//   date    the date and time of the log it was cut from, as the stamps
//           give it: "1994-05-14 22:08:12"
//   extras  none or more "key=value" fields: note=PATH (a mail sent from
//           inside that note file), to=, subject= (a sent mail's addressee
//           and subject, as the host's lines before it gave them)
//
// Every field but run and offset is percent-escaped (text/percent_escape.h).
// `stamp` is no piece: it marks the stamp that heads a log's telegrams in
// telegram.log, so that a piece always ends where the next record of its
// file begins, or at the file's end. A reader must not trust the index
// blindly: the user may edit or remove any file, so an offset is used only
// where it lies inside the file at the start of a line.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kPieceIndexName[] = ".snipwell-pieces";
inline constexpr char kPieceIndexHeading[] = "# snipwell pieces 1: where each piece cut here begins\n";

enum class PieceKind : uint8_t { Stamp, Telegram, Chat, Topic, Mail, SentMail, Note, Room };

struct PieceRecord {
  uint64_t run = 0;
  PieceKind kind = PieceKind::Stamp;
  std::string path;  ///< unescaped
  uint64_t offset = 0;
  std::string date;
  std::string note, to, subject;  ///< empty when not known
};

/// The kind's name in the index ("sendmail" for SentMail).
const char* pieceKindName(PieceKind kind);

/// Appends the record's line, "\n" included, to `out`.
void appendPieceRecord(const PieceRecord& record, std::string& out);

/// What the records of one log share, its run and date, made into their
/// fields once: a cut writes a record for every piece.
struct PieceRecordHead {
  std::string run;   ///< "RUN\t"
  std::string date;  ///< "\tDATE", escaped
};
void makePieceRecordHead(uint64_t run, std::string_view date, PieceRecordHead& head);

/// The fields of a record besides those of its head.
struct PieceFields {
  PieceKind kind = PieceKind::Stamp;
  std::string_view path;
  uint64_t offset = 0;
  std::string_view note, to, subject;  ///< empty when not known
};

/// The most bytes putPieceRecord writes for `head` and `fields`.
size_t pieceRecordRoom(const PieceRecordHead& head, const PieceFields& fields);

/// Writes the line that appendPieceRecord makes of the record of `head`
/// and `fields` at `out`, which has pieceRecordRoom bytes; returns its end.
char* putPieceRecord(const PieceRecordHead& head, const PieceFields& fields, char* out);

/// Reads one line of the index (without its "\n"). False for the heading,
/// a comment or a line that is not a record; unknown extras are passed
/// over.
bool parsePieceRecord(std::string_view line, PieceRecord& record);
