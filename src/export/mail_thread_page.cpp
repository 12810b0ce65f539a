// Threads are ordered by their latest mail, newest first, and a thread's
// mails oldest first, so a question comes before its answers. Mails are
// grouped by the hashes of their folded subjects and senders and sorted as
// numbers; a name is decoded only when it is written.
#include "export/mail_thread_page.h"

#include <algorithm>
#include <memory>

#include "export/page.h"
#include "export/site_texts.h"
#include "export/text_render.h"

namespace {
struct Writer {
  Site& site;
  const MailIndex& index;
  const std::vector<MailKeys>& keys;
  const KindSummary (&kinds)[KindCount];
  OutFile& page;
  long undecodable = 0;  // counted with mail.log's pages

  std::string text(const MailHeader& h) { return utf8OfSjis(site.sjis, headerText(index, h), undecodable); }

  std::string when(const MailEntry& m) {
    if (m.date.len) return htmlEscaped(headerText(index, m.date));
    if (m.stampKey < 0) return kTextUndated;
    // StampTime::key taken apart again.
    long long k = m.stampKey;
    StampTime t;
    t.second = int(k % 60), k /= 60;
    t.minute = int(k % 60), k /= 60;
    t.hour = int(k % 24), k /= 24;
    t.day = int(k % 32), k /= 32;
    t.month = int(k % 13), k /= 13;
    t.year = int(k);
    char out[20];
    formatStampTime(t, out);
    return out;
  }

  void item(const MailEntry& m, bool withSender) {
    std::string subject = text(m.subject);
    std::string html = "<li" + std::string(m.sent ? " class=\"sent\"" : "") + "><time>" + when(m) + "</time> " +
                       pageLink(kinds[m.sent ? SentMails : Mails].parts[size_t(m.part)].page + "#p" +
                                    std::to_string(m.piece),
                                subject.empty() ? std::string(kTextNoSubject) : htmlEscaped(subject));
    if (m.sent) html += std::string(" <span class=\"sent\">") + kTextSentMark + "</span>";
    if (withSender)
      html += " <span class=\"who\">" + std::string(m.sent ? kTextSentTo : "") +
              htmlEscaped(senderText(text(m.sender))) + "</span>";
    outWrite(page, html + "</li>\n");
  }

  // Each group (mails of one key) oldest first, the groups by their newest
  // mail, newest first; `byTime` holds the mails oldest first.
  void groups(const std::vector<uint32_t>& byTime, uint64_t MailKeys::*key, bool thread) {
    std::vector<uint32_t> order = byTime;
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return keys[a].*key < keys[b].*key; });
    struct Group {
      size_t first, end;
      int64_t newest;
    };
    std::vector<Group> found;
    for (size_t i = 0; i < order.size(); ++i) {
      const MailKeys& m = keys[order[i]];
      if (found.empty() || keys[order[found.back().first]].*key != m.*key) found.push_back({i, i, 0});
      found.back().end = i + 1;
      found.back().newest = std::max(found.back().newest, m.time);
    }
    std::stable_sort(found.begin(), found.end(), [](const Group& a, const Group& b) { return a.newest > b.newest; });
    for (const Group& g : found) {
      // A correspondent is named as a received mail's sender line names them.
      size_t named = g.first;
      while (!thread && named + 1 < g.end && index.mails[order[named]].sent) ++named;
      const MailEntry& head = index.mails[order[named]];
      std::string name = thread ? threadSubject(text(head.subject)) : senderText(text(head.sender));
      if (name.empty()) name = thread ? kTextNoSubject : kTextNobody;
      outWrite(page, "<section class=\"thread\"><h3>" + htmlEscaped(name) + " <span class=\"n\">" +
                         std::to_string(g.end - g.first) + kTextMails + "</span></h3>\n<ol>\n");
      for (size_t i = g.first; i < g.end; ++i) item(index.mails[order[i]], thread);
      outWrite(page, "</ol></section>\n");
    }
  }
};
}  // namespace

bool writeMailThreadPage(Site& site, MailIndex& mails, const KindSummary (&kinds)[KindCount]) {
  std::vector<MailKeys> keys = finishMails(mails, site.sjis);
  std::vector<uint32_t> byTime(mails.mails.size());
  for (size_t i = 0; i < byTime.size(); ++i) byTime[i] = uint32_t(i);
  std::stable_sort(byTime.begin(), byTime.end(),
                   [&](uint32_t a, uint32_t b) { return keys[a].time < keys[b].time; });

  auto page = std::make_unique<OutFile>();
  if (!openSiteFile(site, *page, kMailThreadsPage)) return false;
  beginPage(*page, mails.sentThreaded ? kTextAllMailReading : kTextMailReading, kinds[Mails].present ? pageLink("mail.html", kKindFiles[Mails].label) : "");
  // Built apart from the call: g++ 12 warns wrongly about a joined temporary there.
  std::string html = std::string("<nav class=\"tabs\"><a href=\"#threads\">") + kTextByThread +
                     "</a> · <a href=\"#people\">" + kTextByPerson + "</a> · <a href=\"#dates\">" + kTextByDate +
                     "</a></nav>\n";
  if (kinds[SentMails].present)
    html += std::string("<p class=\"about\">") + (mails.sentThreaded ? kTextSentMailIndexed : kTextSentMailNote) + " " +
            pageLink("sendmail.html", kKindFiles[SentMails].label) + "</p>\n";
  html += std::string("<section id=\"threads\">\n<h2>") + kTextByThread + "</h2>\n";
  outWrite(*page, html);
  Writer w{site, mails, keys, kinds, *page};
  w.groups(byTime, &MailKeys::thread, true);
  html = std::string("</section>\n<section id=\"people\">\n<h2>") + kTextByPerson + "</h2>\n";
  outWrite(*page, html);
  w.groups(byTime, &MailKeys::person, false);
  html = std::string("</section>\n<section id=\"dates\">\n<h2>") + kTextByDate + "</h2>\n<ol>\n";
  outWrite(*page, html);
  for (auto it = byTime.rbegin(); it != byTime.rend(); ++it) w.item(mails.mails[*it], true);
  outWrite(*page, "</ol>\n</section>\n");
  endPage(*page, "");
  return closeSiteFile(site, *page);
}
