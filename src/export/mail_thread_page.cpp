// Threads are ordered by their latest mail, newest first, and a thread's
// mails oldest first, so a question comes before its answers.
#include "export/mail_thread_page.h"

#include <algorithm>
#include <map>
#include <memory>

#include "export/page.h"
#include "export/site_texts.h"
#include "export/text_render.h"

namespace {
struct Shown {
  const MailEntry* mail;
  long long time;
  std::string link, sender, subject;  // UTF-8
};

std::string whenText(const Shown& m) {
  if (!m.mail->date.empty()) return htmlEscaped(m.mail->date);
  if (!m.mail->stamped) return kTextUndated;
  char text[20];
  formatStampTime(m.mail->stamp, text);
  return text;
}

std::string item(const Shown& m, bool withSender, bool withSubject) {
  std::string html = "<li><time>" + whenText(m) + "</time> ";
  std::string what = withSubject ? (m.subject.empty() ? std::string(kTextNoSubject) : htmlEscaped(m.subject))
                                 : std::string(kTextOpenMail);
  html += pageLink(m.link, what);
  if (withSender) html += " <span class=\"who\">" + htmlEscaped(m.sender) + "</span>";
  return html + "</li>\n";
}

void writeGroups(OutFile& page, const std::vector<std::pair<std::string, std::vector<const Shown*>>>& groups,
                 bool withSender, bool withSubject) {
  for (const auto& [name, mails] : groups) {
    outWrite(page, "<section class=\"thread\"><h3>" + htmlEscaped(name) + " <span class=\"n\">" +
                       std::to_string(mails.size()) + kTextMails + "</span></h3>\n<ol>\n");
    for (const Shown* m : mails) outWrite(page, item(*m, withSender, withSubject));
    outWrite(page, "</ol></section>\n");
  }
}

// Groups by `key`, each group's mails oldest first, the groups by their
// newest mail, newest first.
template <class Key>
std::vector<std::pair<std::string, std::vector<const Shown*>>> groupsOf(const std::vector<Shown>& shown, Key key) {
  std::map<std::string, std::vector<const Shown*>> by;
  for (const Shown& m : shown) by[key(m)].push_back(&m);
  std::vector<std::pair<std::string, std::vector<const Shown*>>> groups(by.begin(), by.end());
  std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) {
    return a.second.back()->time > b.second.back()->time;
  });
  return groups;
}
}  // namespace

bool writeMailThreadPage(Site& site, const std::vector<MailEntry>& mails, const KindSummary& summary) {
  std::vector<Shown> shown;
  long undecodable = 0;
  for (const MailEntry& m : mails) {
    Shown s;
    s.mail = &m;
    s.time = mailTime(m);
    s.link = summary.parts[size_t(m.part)].page + "#p" + std::to_string(m.piece);
    // "HANAKO   (花子)": the blanks that lined the header up are one here.
    for (char c : utf8OfSjis(site.sjis, m.sender, undecodable))
      if (c != ' ' || (!s.sender.empty() && s.sender.back() != ' ')) s.sender += c;
    s.subject = utf8OfSjis(site.sjis, m.subject, undecodable);
    shown.push_back(std::move(s));
  }
  std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.time < b.time; });

  auto page = std::make_unique<OutFile>();
  if (!openSiteFile(site, *page, kMailThreadsPage)) return false;
  beginPage(*page, kTextMailReading, pageLink("mail.html", kKindFiles[Mails].label));
  outWrite(*page, std::string("<nav class=\"tabs\"><a href=\"#threads\">") + kTextByThread + "</a> · <a href=\"#people\">" +
                      kTextByPerson + "</a> · <a href=\"#dates\">" + kTextByDate + "</a></nav>\n<p class=\"about\">" +
                      kTextSentMailNote + " " + pageLink("sendmail.html", kKindFiles[SentMails].label) + "</p>\n");
  outWrite(*page, std::string("<section id=\"threads\">\n<h2>") + kTextByThread + "</h2>\n");
  writeGroups(*page, groupsOf(shown, [](const Shown& m) {
                std::string s = threadSubject(m.subject);
                return s.empty() ? std::string(kTextNoSubject) : s;
              }),
              true, true);
  outWrite(*page, std::string("</section>\n<section id=\"people\">\n<h2>") + kTextByPerson + "</h2>\n");
  writeGroups(*page, groupsOf(shown, [](const Shown& m) { return m.sender.empty() ? std::string(kTextNobody) : m.sender; }),
              false, true);
  outWrite(*page, std::string("</section>\n<section id=\"dates\">\n<h2>") + kTextByDate + "</h2>\n<ol>\n");
  for (auto it = shown.rbegin(); it != shown.rend(); ++it) outWrite(*page, item(*it, true, true));
  outWrite(*page, "</ol>\n</section>\n");
  endPage(*page, "");
  // Bytes that did not decode were counted with mail.log's pages.
  return closeSiteFile(site, *page);
}
