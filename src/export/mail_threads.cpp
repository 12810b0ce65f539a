// Header lines are matched by their literal beginnings as the service
// wrote them; reply marks are folded in the forms mail programs of the
// time wrote, half- and full-width.
#include "export/mail_threads.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "export/text_render.h"
#include "text/ascii.h"

namespace {
// Mails enter the index one at a time through beginMail or addSentMail, and their header bytes are
// appended to one shared text while each entry keeps only an offset and a length. readMailHeader
// fills the entry added last, so beginMail has to come before it. Once the mails are in,
// finishMails decodes the headers and reduces them to a time and two hashes for sorting and
// grouping.
const char kSender[] = "Sender : ";
const char kDate[] = "Date   : ";
const char kSubject[] = "Subject: ";

bool take(const char* line, size_t len, const char* prefix, std::string& into) {
  size_t n = std::strlen(prefix);
  if (len < n || std::memcmp(line, prefix, n) != 0) return false;
  into.assign(line + n, len - n);
  while (!into.empty() && (into.back() == '\n' || into.back() == ' ')) into.pop_back();
  return true;
}

// Skips `s` at `at` when it is one of the texts; true when it was.
bool skip(const std::string& s, size_t& at, std::initializer_list<const char*> texts) {
  for (const char* t : texts) {
    size_t n = std::strlen(t);
    // `at` never passes the end of `s`, so this subtraction cannot wrap.
    if (s.size() - at >= n) {
      bool same = true;
      for (size_t i = 0; i < n && same; ++i) same = upperAscii(s[at + i]) == upperAscii(t[i]);
      if (same) {
        at += n;
        return true;
      }
    }
  }
  return false;
}

void skipBlanks(const std::string& s, size_t& at) {
  while (skip(s, at, {" ", "\t", "\u3000"})) {
  }
}
}  // namespace

void beginMail(MailIndex& index, int32_t part, int32_t piece, const StampTime* stamp) {
  MailEntry mail;
  mail.part = part;
  mail.piece = piece;
  if (stamp) mail.stampKey = stamp->key();
  index.mails.push_back(mail);
}

void addSentMail(MailIndex& index, int32_t part, int32_t piece, const StampTime* stamp, const std::string& to,
                 const std::string& subject) {
  beginMail(index, part, piece, stamp);
  MailEntry& mail = index.mails.back();
  mail.sent = true;
  index.sentThreaded = true;
  // The addressee goes into the sender slot, so finishMails groups sent and received mail by the
  // same field.
  for (auto [value, header] : {std::pair{&to, &mail.sender}, {&subject, &mail.subject}}) {
    header->at = uint32_t(index.text.size());
    // The length field has 16 bits: a longer value is cut to 65535 bytes, and just that many are
    // appended below.
    header->len = uint16_t(std::min<size_t>(value->size(), UINT16_MAX));
    index.text.append(*value, 0, header->len);
  }
}

void readMailHeader(MailIndex& index, const char* line, size_t len) {
  MailEntry& mail = index.mails.back();
  for (auto [prefix, header] : {std::pair{kSender, &mail.sender}, {kDate, &mail.date}, {kSubject, &mail.subject}}) {
    std::string value;
    // The first non-empty value of a header wins; a later line with the same beginning is ignored.
    if (header->len || !take(line, len, prefix, value)) continue;
    if (value.size() > UINT16_MAX) value.resize(UINT16_MAX);
    header->at = uint32_t(index.text.size());
    header->len = uint16_t(value.size());
    index.text += value;
    return;
  }
}

std::string headerText(const MailIndex& index, const MailHeader& header) {
  return index.text.substr(header.at, header.len);
}

std::vector<MailKeys> finishMails(const MailIndex& index, const SjisTable& table) {
  auto hash = [](const std::string& s) {
    uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
  };
  long undecodable = 0;  // counted with mail.log's pages
  std::vector<MailKeys> keys(index.mails.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const MailEntry& m = index.mails[i];
    keys[i].time = mailTime(headerText(index, m.date), m.stampKey);
    // Decoding comes before folding because threadSubject compares against UTF-8 marks. Mails
    // without a subject hash alike and so form one thread.
    keys[i].thread = hash(threadSubject(utf8OfSjis(table, headerText(index, m.subject), undecodable)));
    keys[i].person = hash(handleOf(utf8OfSjis(table, headerText(index, m.sender), undecodable)));
  }
  return keys;
}

std::string threadSubject(const std::string& subject) {
  size_t at = 0;
  for (;;) {
    skipBlanks(subject, at);
    size_t mark = at;
    // `mark` runs ahead on trial and `at` follows only after a closing colon or ">". "Report"
    // matches "RE" but then meets "p", so it stays whole; "Re[2]: x" moves `at` to 6, and the next
    // round stops at "x".
    if (!skip(subject, mark, {"RE", "\uff32\uff45", "\uff32\uff25"})) break;  // Re, Ｒｅ, ＲＥ
    if (skip(subject, mark, {"[", "^", "("})) {
      while (mark < subject.size() && isAsciiDigit(subject[mark])) ++mark;
      skip(subject, mark, {"]", ")"});
    }
    skipBlanks(subject, mark);
    if (!skip(subject, mark, {":", "\uff1a", ">"})) break;
    at = mark;
  }
  std::string rest = subject.substr(at);
  while (!rest.empty() && rest.back() == ' ') rest.pop_back();
  return rest;
}

std::string senderText(const std::string& utf8) {
  std::string out;
  for (char c : utf8)
    if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string handleOf(const std::string& utf8) {
  size_t from = utf8.find_first_not_of(' ');
  if (from == std::string::npos) return "";
  // Without a blank after the handle, find gives npos and substr runs to the end.
  std::string handle = utf8.substr(from, utf8.find(' ', from) - from);
  for (char& c : handle) c = upperAscii(c);
  return handle;
}

int64_t mailTime(const std::string& date, int64_t stampKey) {
  int y, mo, d, h, mi;
  char tail;
  // A result of exactly 5 means that nothing follows the minutes; any further character makes it 6
  // and the stamp is used instead.
  if (std::sscanf(date.c_str(), "%d/%d/%d %d:%d%c", &y, &mo, &d, &h, &mi, &tail) == 5 && mo >= 1 && mo <= 12) {
    StampTime t;
    // Two-digit years turn at 80: 94 is 1994, 80 is 1980, 79 is 2079; from 100 up the year stands
    // as written.
    t.year = y < 80 ? 2000 + y : y < 100 ? 1900 + y : y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    return t.key();
  }
  // A mail with neither a readable date nor a stamp gets 0, and so sorts as the oldest.
  return stampKey < 0 ? 0 : stampKey;
}
