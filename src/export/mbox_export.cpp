// A mail's head lines (Sender, Date, Subject) come first in mail.log, so a
// message is streamed: its head lines are held until the first line of its
// body, then its headers are written and the body follows line by line.
#include "export/mbox_export.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "export/capture_pieces.h"
#include "export/piece_fields.h"
#include "export/text_render.h"

namespace {
const char kSender[] = "Sender : ";
const char kDate[] = "Date   : ";
const char kSubject[] = "Subject: ";
// A handful of bytes of an encoded word's text: base64 of 45 bytes is 60
// characters, and with "=?UTF-8?B?" and "?=" 72, under the 75 allowed.
constexpr size_t kWordBytes = 45;
constexpr char kDays[][4] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr char kMonths[][4] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool begins(const char* line, size_t len, const char* text) {
  size_t n = std::strlen(text);
  return len >= n && std::memcmp(line, text, n) == 0;
}

int weekday(int y, int m, int d) {
  static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return (y + y / 4 - y / 100 + y / 400 + t[(m - 1) % 12] + d) % 7;
}

// The date of the earliest stamp: for a mail cut before there were stamps.
StampTime undated() {
  StampTime t;
  t.year = 1980;
  t.month = 1;
  t.day = 1;
  return t;
}

bool printableAscii(const std::string& s) {
  for (unsigned char c : s)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

void putBase64(std::string& out, const unsigned char* p, size_t n) {
  static const char k[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < n; i += 3) {
    unsigned v = unsigned(p[i]) << 16 | (i + 1 < n ? unsigned(p[i + 1]) << 8 : 0) | (i + 2 < n ? p[i + 2] : 0);
    out += k[v >> 18 & 63];
    out += k[v >> 12 & 63];
    out += i + 1 < n ? k[v >> 6 & 63] : '=';
    out += i + 2 < n ? k[v & 63] : '=';
  }
}

// `utf8` as encoded words, each on a line of its own after the first, cut
// only between characters.
std::string encodedWords(const std::string& utf8) {
  std::string out;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
  size_t at = 0;
  while (at < utf8.size()) {
    size_t end = std::min(at + kWordBytes, utf8.size());
    while (end > at && end < utf8.size() && (p[end] & 0xc0) == 0x80) --end;
    if (!out.empty()) out += "\n ";
    out += "=?UTF-8?B?";
    putBase64(out, p + at, end - at);
    out += "?=";
    at = end;
  }
  return out;
}

// Unstructured text (a subject): as it is when it is plain ASCII.
std::string unstructured(const std::string& utf8) { return printableAscii(utf8) ? utf8 : encodedWords(utf8); }

// A display name: quoted when ASCII, else encoded words.
std::string phrase(const std::string& utf8) {
  if (!printableAscii(utf8)) return encodedWords(utf8);
  std::string q = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

// A handle as an address: only when every byte may stand in one unquoted.
bool addressable(const std::string& handle) {
  if (handle.empty()) return false;
  for (unsigned char c : handle)
    if (!(std::isalnum(c) || std::strchr("!#$%&'*+-/=?^_`{|}~.", c))) return false;
  return handle.front() != '.' && handle.back() != '.' && handle.find("..") == std::string::npos;
}

std::string mailbox(const std::string& name, const std::string& handle) {
  if (!addressable(handle)) return phrase(name.empty() ? handle : name);
  return name.empty() ? "<" + handle + ">" : phrase(name) + " <" + handle + ">";
}

std::string dateHeader(const StampTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%s, %d %s %04d %02d:%02d:%02d -0000", kDays[weekday(t.year, t.month, t.day)],
                t.day, kMonths[(t.month + 11) % 12], t.year, t.hour, t.minute, t.second);
  return text;
}

std::string envelopeDate(const StampTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %04d", kDays[weekday(t.year, t.month, t.day)],
                kMonths[(t.month + 11) % 12], t.day, t.hour, t.minute, t.second, t.year);
  return text;
}

struct Mailbox {
  ExportJob& job;
  OutFile& out;
  const char* kind;  ///< "received" or "sent", in the Message-ID
  bool received;
  TextRender render;
  std::string text;  ///< a line, rendered

  // The message being read.
  bool open = false;
  bool inHead = false;     ///< head lines may still come
  bool bodyLineOpen = false;
  bool sawLine = false;    ///< the body has begun (a received mail's first empty line passed)
  bool stamped = false;
  StampTime stamp;
  long number = 0;
  std::string sender, senderHandle, subject;  ///< UTF-8, as the head lines (or the index) give them
  std::string to;                             ///< a sent mail's addressee, UTF-8, from the index
  std::string board, note;                    ///< the board and note file a mail was sent from, UTF-8
  bool dated = false;
  StampTime date;

  Mailbox(ExportJob& j, OutFile& o, const char* k, bool r) : job(j), out(o), kind(k), received(r) {
    render.table = &j.sjis;
    render.html.text = &text;
    render.colours = false;
    render.escapeHtml = false;
  }
};

std::string rendered(Mailbox& m, const char* data, size_t len) {
  m.text.clear();
  renderText(m.render, data, len);
  endText(m.render);
  while (!m.text.empty() && (m.text.back() == '\n' || m.text.back() == ' ')) m.text.pop_back();
  return m.text;
}

void writeHeaders(Mailbox& m) {
  StampTime cut = m.stamped ? m.stamp : undated();
  std::string envelope = addressable(m.senderHandle) ? m.senderHandle : m.received ? "unknown" : m.job.handle;
  if (!addressable(envelope)) envelope = "snipwell";
  char id[32];
  std::snprintf(id, sizeof id, "%04d%02d%02d%02d%02d%02d", cut.year % 10000, cut.month, cut.day, cut.hour, cut.minute,
                cut.second);
  std::string h = "From " + envelope + " " + envelopeDate(cut) + "\n";
  h += "Date: " + dateHeader(m.dated ? m.date : cut) + "\n";
  if (m.received) {
    if (!m.sender.empty() || !m.senderHandle.empty()) h += "From: " + mailbox(m.sender, m.senderHandle) + "\n";
    if (addressable(m.job.handle)) h += "To: <" + m.job.handle + ">\n";
  } else {
    if (addressable(m.job.handle)) h += "From: <" + m.job.handle + ">\n";
    if (!m.to.empty()) h += "To: " + mailbox("", m.to) + "\n";
  }
  if (!m.subject.empty()) h += "Subject: " + unstructured(m.subject) + "\n";
  if (!m.board.empty()) h += "X-Snipwell-Board: " + unstructured(m.board) + "\n";
  if (!m.note.empty()) h += "X-Snipwell-Note: " + unstructured(m.note) + "\n";
  h += "Message-ID: <" + std::string(id) + "." + m.kind + "." + std::to_string(m.number) + "@snipwell.invalid>\n";
  h += "MIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8\nContent-Transfer-Encoding: 8bit\n\n";
  outWrite(m.out, h);
  m.inHead = false;
}

// Takes a head line of a received mail; false when the line is body.
bool takeHeadLine(Mailbox& m, const char* line, size_t len) {
  if (!m.sawLine && len == 1 && line[0] == '\n') return true;  // the empty line the capture writes first
  m.sawLine = true;
  if (begins(line, len, kSender) && m.sender.empty()) {
    m.sender = rendered(m, line + sizeof kSender - 1, len - (sizeof kSender - 1));
    m.senderHandle = utf8OfSjis(m.job.sjis, handleOfLine(LineKind::Mail, line, len), m.render.undecodable);
    return true;
  }
  if (begins(line, len, kDate) && !m.dated) {
    m.dated = hostDateOfLine(LineKind::Mail, line, len, m.date);
    return m.dated;
  }
  if (begins(line, len, kSubject) && m.subject.empty()) {
    m.subject = rendered(m, line + sizeof kSubject - 1, len - (sizeof kSubject - 1));
    return true;
  }
  return false;
}

void endBodyLine(Mailbox& m) {
  if (!m.bodyLineOpen) return;
  m.text.clear();
  endText(m.render);
  outWrite(m.out, m.text);
  outByte(m.out, '\n');
  m.bodyLineOpen = false;
}

// Writes a body line, or a part of one (`continues`).
void bodyLine(Mailbox& m, const char* line, size_t len, bool continues) {
  bool ends = len > 0 && line[len - 1] == '\n';
  m.text.clear();
  renderText(m.render, line, ends ? len - 1 : len);
  if (!continues) {
    size_t q = m.text.find_first_not_of('>');
    if (q != std::string::npos && m.text.compare(q, 5, "From ") == 0) outByte(m.out, '>');
  }
  outWrite(m.out, m.text);
  m.bodyLineOpen = true;
  if (ends) endBodyLine(m);
}

void endMessage(Mailbox& m) {
  if (!m.open) return;
  if (m.inHead) writeHeaders(m);
  endBodyLine(m);
  outByte(m.out, '\n');
  m.open = false;
}

// "CLUB/GAMES/CHESS.003" is of the board CLUB.GAMES.CHESS, as the
// collection names a board by its directory and its notes' prefix.
std::string boardOfNote(std::string_view note) {
  size_t slash = note.rfind('/');
  std::string_view file = slash == std::string_view::npos ? note : note.substr(slash + 1);
  std::string board(slash == std::string_view::npos ? "" : note.substr(0, slash));
  std::replace(board.begin(), board.end(), '/', '.');
  std::string_view prefix = file.substr(0, file.rfind('.'));
  return board.empty() ? std::string(prefix) : board + "." + std::string(prefix);
}

// What the index knows of a sent mail that its lines do not say.
void takeMark(Mailbox& m, const CapturePieces& p) {
  if (!p.marked || p.mark.kind != PieceKind::SentMail) return;
  if (!p.mark.to.empty()) m.to = rendered(m, p.mark.to.data(), p.mark.to.size());
  if (!p.mark.subject.empty()) m.subject = rendered(m, p.mark.subject.data(), p.mark.subject.size());
  if (!p.mark.note.empty()) {
    std::string board = boardOfNote(p.mark.note);
    m.board = rendered(m, board.data(), board.size());
    m.note = rendered(m, p.mark.note.data(), p.mark.note.size());
  }
}

void beginMessage(Mailbox& m, const CapturePieces& p) {
  endMessage(m);
  m.open = true;
  m.inHead = true;
  m.sawLine = !m.received;
  m.stamped = p.stamped;
  m.stamp = p.stamp;
  m.number = p.piece;
  m.sender.clear();
  m.senderHandle.clear();
  m.subject.clear();
  m.to.clear();
  m.board.clear();
  m.note.clear();
  m.dated = false;
  if (!m.received) takeMark(m, p);
}

bool writeMailbox(ExportJob& job, const std::string& captureFile, const char* name, const char* kind, bool received) {
  auto out = std::make_unique<OutFile>();
  if (!openExportFile(job, *out, name)) {
    if (errno == EEXIST) exportFailed(job, std::string("cannot create ") + name);
    return false;
  }
  auto m = std::make_unique<Mailbox>(job, *out, kind, received);
  if (!captureFile.empty()) {
    auto pieces = std::make_unique<CapturePieces>();
    pieces->keepEmpty = true;
    if (openCapturePieces(job, *pieces, captureFile, pieceKindsOf(received ? Mails : SentMails))) {
      CapturePieces& p = *pieces;
      while (nextPieceLine(p)) {
        if (p.opensPiece) beginMessage(*m, p);
        if (p.len == 0) continue;
        if (m->inHead && !p.continues && received && takeHeadLine(*m, p.line, p.len)) continue;
        if (m->inHead) writeHeaders(*m);
        bodyLine(*m, p.line, p.len, p.continues);
      }
      endMessage(*m);
      closeCapturePieces(job, p);
      countUndecodable(job, captureFile, m->render.undecodable);
    }
  }
  closeExportFile(job, *out);
  return job.failure.empty();
}
}  // namespace

bool writeMailboxes(ExportJob& job, const Collection& c) {
  return writeMailbox(job, c.kindPath[Mails], "received.mbox", "received", true) &&
         writeMailbox(job, c.kindPath[SentMails], "sent.mbox", "sent", false);
}
