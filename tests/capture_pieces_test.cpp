// A capture or room file read back as pieces: the stamps divide it as
// before, and the index's marks divide it further exactly where a line (and
// for a stamped kind a stamp line) begins at their offset on the disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "export/capture_pieces.h"
#include "store/store.h"
#include "support/sandbox.h"

namespace {
// A file being written: its bytes, and the index records of its pieces.
struct Written {
  std::string bytes, index;
  std::string file;
  /// Writes `text` (CR LF ends), first a record of `kind` at where it begins.
  void mark(PieceKind kind, uint64_t run, const std::string& date, const std::string& to = "",
            const std::string& subject = "") {
    markAt(bytes.size(), kind, run, date, to, subject);
  }
  void markAt(uint64_t offset, PieceKind kind, uint64_t run, const std::string& date, const std::string& to = "",
              const std::string& subject = "") {
    appendPieceRecord({run, kind, file, offset, date, "", to, subject}, index);
  }
  Written& operator<<(const std::string& text) {
    bytes += text;
    return *this;
  }
};

struct Piece {
  std::string text;
  bool stamped = false;
  bool marked = false;
  PieceKind kind = PieceKind::Stamp;
  uint32_t run = 0;
  std::string date, to, subject;
  bool operator==(const Piece& o) const {
    return text == o.text && stamped == o.stamped && marked == o.marked && kind == o.kind && run == o.run &&
           date == o.date && to == o.to && subject == o.subject;
  }
};

std::ostream& operator<<(std::ostream& os, const Piece& p) {
  return os << "{" << testing::PrintToString(p.text) << (p.stamped ? " stamped" : "") << " marked=" << p.marked
            << " " << pieceKindName(p.kind) << " run " << p.run << " " << p.date << " " << p.to << " " << p.subject
            << "}";
}

Piece unmarked(const std::string& text, bool stamped) {
  Piece p;
  p.text = text;
  p.stamped = stamped;
  return p;
}

Piece marked(const std::string& text, bool stamped, PieceKind kind, uint32_t run, const std::string& date,
             const std::string& to = "", const std::string& subject = "") {
  Piece p{text, stamped, true, kind, run, date, to, subject};
  return p;
}

struct Options {
  unsigned kinds = kAllPieceKinds;
  bool stamps = true;
  bool keepEmpty = false;
};

// Reads `w.file` as pieces through an index holding `w.index`.
std::vector<Piece> readPieces(Sandbox& box, const Written& w, Options o) {
  box.write(w.file, w.bytes);
  box.write(kPieceIndexName, kPieceIndexHeading + w.index);
  std::vector<Piece> pieces;
  char here[4096];
  if (!getcwd(here, sizeof here) || chdir(box.dir().c_str()) != 0) return pieces;
  Store store;
  PieceIndex index;
  auto p = std::make_unique<CapturePieces>();
  p->stamps = o.stamps;
  p->keepEmpty = o.keepEmpty;
  if (store.recordStart() && loadPieceIndex(store, store.startDirectory(), kAllPieceKinds, index) &&
      openPieces(store, store.startDirectory(), *p, w.file, &index, o.kinds)) {
    while (nextPieceLine(*p)) {
      if (p->opensPiece) {
        pieces.emplace_back();
        Piece& n = pieces.back();
        n.stamped = p->stamped;
        n.marked = p->marked;
        if (p->marked) {
          n.kind = p->mark.kind;
          n.run = p->mark.run;
          char when[20] = "";
          if (p->mark.dated) formatStampTime(p->mark.date, when);
          n.date = when;
          n.to = p->mark.to;
          n.subject = p->mark.subject;
        }
      }
      if (!pieces.empty()) pieces.back().text.append(p->line, p->len);
    }
    EXPECT_TRUE(closePieces(*p));
  }
  EXPECT_EQ(chdir(here), 0);
  return pieces;
}

const char kDay1[] = "1994-05-14 22:08:12";
const char kDay2[] = "1994-05-15 09:00:00";

TEST(CapturePieces, TelegramsOfAnIndexedLogAreEachAPiece) {
  Sandbox box;
  Written w;
  w.file = "telegram.log";
  // A log cut before the index: its telegrams stay one piece.
  w << stampLine() << "old one\r\nold two\r\n";
  w.mark(PieceKind::Stamp, 4, kDay2);
  w << stampLine(1994, 5, 15, 9, 0, 0);
  w.mark(PieceKind::Telegram, 4, kDay2, "HANAKO");
  w << "sent\r\n";
  w.mark(PieceKind::Telegram, 4, kDay2);
  w << "arrived one\r\narrived two\r\n";
  std::vector<Piece> want = {
      unmarked("old one\nold two\n", true),
      marked("sent\n", true, PieceKind::Telegram, 4, kDay2, "HANAKO"),
      marked("arrived one\narrived two\n", true, PieceKind::Telegram, 4, kDay2),
  };
  EXPECT_EQ(readPieces(box, w, {}), want);
  // A consumer that asks for no marks reads the file as before.
  EXPECT_EQ(readPieces(box, w, {0}), (std::vector<Piece>{unmarked("old one\nold two\n", true),
                                                          unmarked("sent\narrived one\narrived two\n", true)}));
}

// Offsets count what the disk holds: the CR of every line end, and a stray
// CR or NUL the reader drops.
TEST(CapturePieces, RoomVisitsAreTheirMarksAndWhatCameBeforeIsOnePiece) {
  Sandbox box;
  Written w;
  w.file = "room3.log";
  const char stray[] = "[B] a \r stray CR and a NUL \0 here\r\n";
  w << "[A] before the index\r\n" << std::string(stray, sizeof stray - 1);
  w.mark(PieceKind::Room, 2, kDay1);
  w << "[A] first visit\r\n";
  w.markAt(w.bytes.size() + 3, PieceKind::Room, 2, kDay1);  // inside a line: no piece
  w << "[B] still the first\r\n";
  w.mark(PieceKind::Room, 5, kDay2);
  w << "[A] second visit\r\n";
  w.markAt(w.bytes.size() + 100, PieceKind::Room, 6, kDay2);  // past the end
  std::vector<Piece> want = {
      unmarked("[A] before the index\n" + std::string("[B] a  stray CR and a NUL  here\n"), false),
      marked("[A] first visit\n[B] still the first\n", false, PieceKind::Room, 2, kDay1),
      marked("[A] second visit\n", false, PieceKind::Room, 5, kDay2),
  };
  EXPECT_EQ(readPieces(box, w, {kAllPieceKinds, false}), want);
}

TEST(CapturePieces, AMarkCountsOnlyWhereTheFileAgreesWithIt) {
  Sandbox box;
  Written w;
  w.file = "chat.log";
  w.mark(PieceKind::Chat, 1, kDay1);
  w << stampLine() << "[A] hello\r\n";
  w.mark(PieceKind::Chat, 1, kDay1);  // at no stamp: the user edited the file
  w.mark(PieceKind::Room, 1, kDay1);  // of a kind not asked for
  w << "[B] hi\r\n";
  // A line longer than the reader's buffer, a mark where its second part is
  // read, and the line after it still found where the disk has it.
  w << "[A] " << std::string(5000, 'x') << "\r\n";
  w.markAt(w.bytes.size() - 1000, PieceKind::Chat, 1, kDay1);
  w.mark(PieceKind::Chat, 2, kDay2);
  w << stampLine(1994, 5, 15, 9, 0, 0) << "[C] later\r\n";
  std::vector<Piece> want = {
      marked("[A] hello\n[B] hi\n[A] " + std::string(5000, 'x') + "\n", true, PieceKind::Chat, 1, kDay1),
      marked("[C] later\n", true, PieceKind::Chat, 2, kDay2),
  };
  EXPECT_EQ(readPieces(box, w, {pieceKindsOf(Chats)}), want);
}

// Sent mail of no lines is a piece of its own, and each keeps its own mark.
TEST(CapturePieces, EmptyPiecesKeepTheirMarks) {
  Sandbox box;
  Written w;
  w.file = "sendmail.log";
  w.mark(PieceKind::SentMail, 1, kDay1, "HANAKO", "empty");
  w << stampLine();
  w << stampLine();  // not in the index
  w.mark(PieceKind::SentMail, 1, kDay1, "TARO", "full");
  w << stampLine() << "body\r\n";
  std::vector<Piece> want = {
      marked("", true, PieceKind::SentMail, 1, kDay1, "HANAKO", "empty"),
      unmarked("", true),
      marked("body\n", true, PieceKind::SentMail, 1, kDay1, "TARO", "full"),
  };
  EXPECT_EQ(readPieces(box, w, {pieceKindsOf(SentMails), true, true}), want);
}
}  // namespace
