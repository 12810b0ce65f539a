// Header lines are matched by their literal beginnings as the service
// wrote them; reply marks are folded in the forms mail programs of the
// time wrote, half- and full-width.
#include "export/mail_threads.h"

#include <cstring>

#include "text/ascii.h"

namespace {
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

void readMailHeader(MailEntry& mail, const char* line, size_t len) {
  if (mail.sender.empty() && take(line, len, kSender, mail.sender)) return;
  if (mail.date.empty() && take(line, len, kDate, mail.date)) return;
  if (mail.subject.empty()) take(line, len, kSubject, mail.subject);
}

std::string threadSubject(const std::string& subject) {
  size_t at = 0;
  for (;;) {
    skipBlanks(subject, at);
    size_t mark = at;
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

std::string senderHandle(const std::string& sender) {
  size_t end = sender.find(' ');
  return sender.substr(0, end);
}

long long mailTime(const MailEntry& mail) {
  int y, mo, d, h, mi;
  char tail;
  if (std::sscanf(mail.date.c_str(), "%d/%d/%d %d:%d%c", &y, &mo, &d, &h, &mi, &tail) == 5 && mo >= 1 && mo <= 12) {
    StampTime t;
    t.year = y < 80 ? 2000 + y : y < 100 ? 1900 + y : y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    return t.key();
  }
  return mail.stamped ? mail.stamp.key() : 0;
}
