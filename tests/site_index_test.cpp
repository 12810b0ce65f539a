// The site of a collection with a piece index (hand-written here, as the
// cutter would leave it): talk rooms by visit, what the latest run added,
// sent mail in the threads and counts as --summary gives them; and where the
// index does not cover a file, the site as it was.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "export_cases.h"
#include "store/piece_index.h"
#include "support/sandbox.h"

namespace {
// Checks the site that --html builds from a collection and its piece index, both written by hand.
// A test lays out the files with box.write, describes their pieces with at, stores the records
// through writeIndex, runs the export and picks links and headings out of the pages with found. A
// record's offset is the byte at which its piece begins in the file, so the tests add up the sizes
// of the very strings they write; a changed text moves the offsets with it. The index has to be in
// place before the export runs, since the pages are compared with what it says.
PieceRecord at(uint64_t run, PieceKind kind, const std::string& path, uint64_t offset, const std::string& date) {
  PieceRecord r;
  r.run = run;
  r.kind = kind;
  r.path = path;
  r.offset = offset;
  r.date = date;
  return r;
}

// Writes the index whole, heading first and the records in the order given, so a test calls it
// once with everything it needs.
void writeIndex(Sandbox& box, const std::vector<PieceRecord>& records) {
  std::string text = kPieceIndexHeading;
  for (const PieceRecord& r : records) appendPieceRecord(r, text);
  box.write(kPieceIndexName, text);
}

// The texts of the elements `pattern` finds, in order (its first group).
std::vector<std::string> found(const std::string& html, const std::string& pattern) {
  // The pattern needs one group, since the text of group 1 is what gets collected. Matches do not
  // overlap, and in this regex syntax a dot stops at a line end, so a pattern meant to span lines
  // must allow for \n itself.
  std::vector<std::string> out;
  std::regex re(pattern);
  for (std::sregex_iterator it(html.begin(), html.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}
}  // namespace

TEST(SiteIndex, ATalkRoomIsItsVisitsInOrderAfterThePartNoIndexCovers) {
  Sandbox box;
  // Three stretches of one file. The records start at the second and the third, which leaves the
  // first without a record; it is expected as v0, ahead of the visits v1 and v2.
  const std::string before = dos("[OLD] cut before the index\n"), first = dos("[A] hello\n[B] hi\n"),
                    second = dos("[A] again\n");
  box.write("room7.log", before + first + second);
  // The chat gives pages to 13 and 20 May. The first visit, on 14 May, falls between them, so its
  // links must lead to those two days.
  box.write("chat.log", dos(stampLine(1994, 5, 13) + "[X] x\n" + stampLine(1994, 5, 20) + "[X] y\n"));
  writeIndex(box, {at(1, PieceKind::Room, "room7.log", before.size(), "1994-05-14 22:08:12"),
                   at(2, PieceKind::Room, "room7.log", before.size() + first.size(), "1994-05-20 21:00:00")});
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  std::string page = withoutLineIds(box.read("site/room-1-room7.log.html"));
  EXPECT_EQ(found(page, "<section id=\"(v[0-9]+)\""), (std::vector<std::string>{"v0", "v1", "v2"})) << page;
  EXPECT_EQ(found(page, "<h2><a href=\"#v[0-9]+\">([^<]*)</a>"),
            (std::vector<std::string>{"索引のない部分", "1994-05-14 22:08:12", "1994-05-20 21:00:00"}));
  // The three texts show that the room is split exactly at the offsets, with no line lost or
  // carried over into the neighbouring section.
  EXPECT_NE(page.find("<pre>[OLD] cut before the index\n</pre>"), std::string::npos);
  EXPECT_NE(page.find("<pre>[A] hello\n[B] hi\n</pre>"), std::string::npos);
  EXPECT_NE(page.find("<pre>[A] again\n</pre>"), std::string::npos);
  // The visits listed at the top, the part no index covers first.
  size_t list = page.find("<nav class=\"visits\">");
  ASSERT_NE(list, std::string::npos);
  EXPECT_LT(list, page.find("<section"));
  // The search is confined to the list itself, because the section headings further down hold
  // links to the same anchors.
  EXPECT_EQ(found(page.substr(list, page.find("</nav>", list) - list), "<a href=\"([^\"]*)\""),
            (std::vector<std::string>{"#v0", "#v1", "#v2"}));
  // A visit links to the days around its own; the chat's days have pages.
  EXPECT_NE(page.find("<a href=\"day-19940513.html\">← 1994-05-13</a> · <a href=\"day-19940520.html\">1994-05-20 →</a>"),
            std::string::npos);
  // Each visit is found on its own anchor, with its date.
  std::string search = box.read("site/search-1.js");
  EXPECT_NE(search.find("room-1-room7.log.html#v2"), std::string::npos) << search;
}

TEST(SiteIndex, TheNewPageListsWhatTheLatestRunAddedOfEveryKind) {
  Sandbox box;
  const std::string may14 = dos(stampLine(1994, 5, 14) + "[X] old\n"), may20 = dos(stampLine(1994, 5, 20) + "[X] new\n");
  box.write("chat.log", may14 + may20);
  box.write("CLUB/N.001", dos("Note 1    TARO      94/05/14 20:00\n[ BASENOTE ]\nTitle: old\n"));
  box.write("CLUB/N.002", dos("Note 2    TARO      94/05/20 20:00\n[ BASENOTE ]\nTitle: fresh\n"));
  box.write("room7.log", dos("[A] earlier visit\n"));
  // Run 2 is the latest and has two records, a chat piece and a note. The room and the older chat
  // and note belong to run 1 and must stay off the new page.
  writeIndex(box, {at(1, PieceKind::Chat, "chat.log", 0, "1994-05-14 22:08:12"),
                   at(1, PieceKind::Note, "CLUB/N.001", 0, "1994-05-14 22:08:12"),
                   at(1, PieceKind::Room, "room7.log", 0, "1994-05-14 22:08:12"),
                   at(2, PieceKind::Chat, "chat.log", may14.size(), "1994-05-20 22:08:12"),
                   at(2, PieceKind::Note, "CLUB/N.002", 0, "1994-05-20 22:08:12")});
  // An export before: by the latest run, not since it, the same is new.
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  // The second export finds nothing changed since the first. A page based on the previous export
  // would therefore be empty, while one based on the latest run still lists both pieces.
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  std::string fresh = box.read("site/new.html");
  EXPECT_NE(fresh.find("data-by=\"run\">最後の切り出しで加わったもの"), std::string::npos) << fresh;
  // The second chat record starts at may14.size(), the second entry of chat.log, hence the anchor
  // p2. The note is listed with its board, its number and its title.
  EXPECT_EQ(found(fresh, "<li>(.*)</li>"),
            (std::vector<std::string>{"<time>1994-05-20 22:08:12</time> <a href=\"chat-1.html#p2\">チャット</a>",
                                      "<a href=\"note-1-N.002.html\">CLUB.N 002</a> fresh"}));
  EXPECT_NE(box.read("site/index.html").find("<a href=\"new.html\">新着 2件</a> · 最後の切り出し</p>"),
            std::string::npos);
  std::string chat = box.read("site/chat-1.html");
  EXPECT_NE(chat.find("<article id=\"p2\" class=\"new\">"), std::string::npos);
  // A note's page tells the log it was cut from, and the days around it.
  EXPECT_NE(box.read("site/note-1-N.002.html").find("切り出し 1994-05-20 22:08:12 <span class=\"days\"><a href=\"day-19940514.html\">← 1994-05-14</a> · <a href=\"day-19940520.html\">この日</a></span>"),
            std::string::npos);
  // The older entry has no class attribute, so the mark for new pieces is set per entry and not
  // for the page.
  EXPECT_NE(chat.find("<article id=\"p1\"><h2>"), std::string::npos);
}

TEST(SiteIndex, ASentMailWithItsSubjectIsInTheThreadItAnswers) {
  Sandbox box;
  // The received mail that the reply belongs to: its sender and subject are what the record below
  // has to meet.
  box.write("mail.log", dos(stampLine(1994, 5, 13) + sj("\nSender : HANAKO   (花子)\nDate   : 94/05/13 23:10\n"
                                                         "Subject: 日曜日のオフ会\n行きますか\n")));
  const std::string sent = dos(stampLine(1994, 5, 14) + sj("行きます\n")), other = dos(stampLine(1994, 5, 15) + "x\n");
  const std::string hostile = dos(stampLine(1994, 5, 14) + "y\n");
  box.write("sendmail.log", sent + other + hostile + dos(stampLine(1994, 5, 14) + "not in the index\n"));
  PieceRecord reply = at(1, PieceKind::SentMail, "sendmail.log", 0, "1994-05-14 22:08:12");
  // Small letters here against HANAKO in the mail, and a Re: before the subject. Both must be
  // ignored for the reply to join the received mail under one correspondent and one thread.
  reply.to = "hanako";
  reply.subject = sj("Re: 日曜日のオフ会");
  // Sent last: its thread and its correspondent come first.
  PieceRecord toJiro = at(1, PieceKind::SentMail, "sendmail.log", sent.size(), "1994-05-15 22:08:12");
  toJiro.to = "JIRO";
  toJiro.subject = "shogi";
  // The index's texts are the user's too: they stay text.
  PieceRecord markup = at(1, PieceKind::SentMail, "sendmail.log", sent.size() + other.size(), "1994-05-13 22:08:12");
  markup.to = "<b>X";
  markup.subject = "<script>document.title='PWNED'</script>";
  writeIndex(box, {reply, toJiro, markup});
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  std::string d = box.read("site/mail-threads.html");
  // Cuts out one part of the page, up to the next section that has an id. The threads inside carry
  // a class instead, so they do not end it. For the last part the second find gives npos, and
  // substr then runs to the end of the page. An unknown id makes substr throw, which fails the
  // test.
  auto section = [&](const char* id) {
    size_t from = d.find(std::string("<section id=\"") + id + "\">");
    return d.substr(from, d.find("<section id=", from + 1) - from);
  };
  // Each group: its heading, then its mails' links.
  auto groups = [&](const std::string& part) {
    std::vector<std::string> out;
    // The lazy match ends at the first closing tag, which keeps neighbouring threads apart, and
    // the \n alternative lets a thread span several lines.
    for (const std::string& g : found(part, "<section class=\"thread\">((?:.|\n)*?)</section>")) {
      std::string line = found(g, "<h3>([^<]*) <span")[0];
      for (const std::string& link : found(g, "<a href=\"([^\"]*)\">")) line += " " + link;
      out.push_back(line);
    }
    return out;
  };
  // Groups are ordered by their latest mail: the one to JIRO of 15 May leads, then the thread
  // whose reply is of 14 May. Within a thread the received mail stands before its answer.
  EXPECT_EQ(groups(section("threads")),
            (std::vector<std::string>{"shogi sendmail-1.html#p2", "日曜日のオフ会 mail-1.html#p1 sendmail-1.html#p1",
                                      "&lt;script&gt;document.title=&#39;PWNED&#39;&lt;/script&gt; sendmail-1.html#p3"}))
      << d;
  EXPECT_EQ(groups(section("people")),
            (std::vector<std::string>{"JIRO sendmail-1.html#p2", "HANAKO (花子) mail-1.html#p1 sendmail-1.html#p1",
                                      "&lt;b&gt;X sendmail-1.html#p3"}));
  EXPECT_EQ(d.find("sendmail-1.html#p4"), std::string::npos) << "a sent mail the index does not name is by date only";
  EXPECT_NE(d.find("→ &lt;b&gt;X"), std::string::npos);
  // The expected groups above show the escaped form. These two checks make sure that the raw
  // markup does not turn up elsewhere on the page either.
  EXPECT_EQ(d.find("<script>document"), std::string::npos);
  EXPECT_EQ(d.find("<b>"), std::string::npos);
}

TEST(SiteIndex, TheIndexCountsTelegramsAndVisitsAsTheIndexSplitsThem) {
  Sandbox box;
  // Two telegrams arrived in one block and one sent: the index splits two.
  const std::string stamp = dos(stampLine()), arrived = dos("JIRO      94/05/14 21:58   a\nHANAKO    94/05/14 22:00   b\n");
  box.write("telegram.log", stamp + arrived + dos("Telegram send to JIRO c\n"));
  const std::string visit = dos("[A] one\n");
  // Text can lack a record in two ways, and both are here: room7.log has a stretch before its
  // first record, and room12.log has no record at all.
  box.write("room7.log", dos("[OLD] before\n") + visit + dos("[A] two\n"));
  box.write("room12.log", dos("[B] never indexed\n"));
  const std::string date = "1994-05-14 22:08:12";
  // The stamp has a record of its own that must not count as a telegram. The two arrivals share
  // one record and the sent one has another, so three telegrams in the file are counted as 2.
  writeIndex(box, {at(1, PieceKind::Stamp, "telegram.log", 0, date),
                   at(1, PieceKind::Telegram, "telegram.log", stamp.size(), date),
                   at(1, PieceKind::Telegram, "telegram.log", stamp.size() + arrived.size(), date),
                   at(1, PieceKind::Room, "room7.log", dos("[OLD] before\n").size(), date),
                   at(1, PieceKind::Room, "room7.log", dos("[OLD] before\n").size() + visit.size(), date)});
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  std::string index = box.read("site/index.html");
  EXPECT_NE(index.find("<tr data-kind=\"telegram\"><td><a href=\"telegram.html\">電報</a></td><td class=\"n\">2</td>"),
            std::string::npos) << index;
  // Two visits the index tells, and two parts it does not, one each.
  EXPECT_NE(index.find("<h2>トークルーム (2 ファイル · 入室 4 回)</h2>"), std::string::npos);
  EXPECT_NE(index.find("索引のない部分は入室ごとに分けられず、1 ファイルの分を 1 回と数えます（2 ファイル）"), std::string::npos);
}

TEST(SiteIndex, AVisitListedOnTheFirstPageLinksToThePageItBeginsOn) {
  Sandbox box;
  // Filled to at least 400 KiB, which is more than one page of the site takes, so the visit has to
  // break off and go on over the page.
  std::string longVisit;
  while (longVisit.size() < (400u << 10)) longVisit += dos("[A] " + std::string(200, 'x') + "\n");
  const std::string before = dos("[OLD] before\n");
  box.write("room7.log", before + longVisit + dos("[B] later\n"));
  writeIndex(box, {at(1, PieceKind::Room, "room7.log", before.size(), "1994-05-14 22:08:12"),
                   at(2, PieceKind::Room, "room7.log", before.size() + longVisit.size(), "1994-05-20 22:08:12")});
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  std::string first = box.read("site/room-1-room7.log.html"), second = box.read("site/room-1-room7.log-2.html");
  size_t list = first.find("<nav class=\"visits\">");
  ASSERT_NE(list, std::string::npos);
  // The list on the first page names the later visit too. As v2 begins on page 2, its link needs
  // the file name before the anchor, while v0 and v1 do with the anchor alone.
  EXPECT_EQ(found(first.substr(list, first.find("</nav>", list) - list), "<a href=\"([^\"]*)\""),
            (std::vector<std::string>{"#v0", "#v1", "room-1-room7.log-2.html#v2"}));
  // The long visit goes on over the next page, then the later one begins there.
  EXPECT_EQ(found(second, "<section id=\"([^\"]*)\""), (std::vector<std::string>{"v1-2", "v2"})) << second.substr(0, 2000);
  EXPECT_NE(second.find("<a href=\"#v1-2\">1994-05-14 22:08:12 （続き）</a>"), std::string::npos);
  EXPECT_EQ(second.find("<nav class=\"visits\">"), std::string::npos);
  EXPECT_FALSE(box.exists("site/room-1-room7.log-3.html"));
}

TEST(SiteIndex, ALatestRunOfManyPiecesIsListedOverPages) {
  Sandbox box;
  std::string chat;
  std::vector<PieceRecord> records;
  for (int i = 0; i < 2001; ++i) {
    // The offset is taken before the entry is appended, so the record points at the entry's first
    // byte; the first one is 0.
    records.push_back(at(1, PieceKind::Chat, "chat.log", chat.size(), "1994-05-14 22:08:12"));
    chat += dos(stampLine() + "[X] " + std::to_string(i) + "\n");
  }
  box.write("chat.log", chat);
  box.write("CLUB/N.001", dos("Note 1    TARO      94/05/14 20:00\n[ BASENOTE ]\nTitle: t\n"));
  records.push_back(at(1, PieceKind::Note, "CLUB/N.001", 0, "1994-05-14 22:08:12"));
  writeIndex(box, records);
  ASSERT_EQ(box.run({"--html", "site"}).code, 0);
  std::string first = box.read("site/new.html"), second = box.read("site/new-2.html");
  // A page holds 2000 pieces. With 2001 chat entries and one note, the last entry and the note are
  // left for the second page. The group in the pattern is there because found needs one; just the
  // number of matches counts.
  EXPECT_EQ(found(first, "<li>(<time>)").size(), 2000u);
  EXPECT_NE(first.find("<a href=\"new-2.html\">次へ</a>"), std::string::npos);
  // The chat heading is marked as continued because its list began on the first page. The notes
  // begin here, so theirs is not.
  EXPECT_EQ(found(second, "<h2>([^<]*)</h2>"), (std::vector<std::string>{"新しい記録 （続き）", "新しいノート・変わったノート"}));
  EXPECT_NE(second.find("<a href=\"chat-1.html#p2001\">"), std::string::npos);
  EXPECT_NE(second.find("<a href=\"new.html\">前へ</a>"), std::string::npos);
  EXPECT_FALSE(box.exists("site/new-3.html"));
  // The front page gives the total over both pages: 2001 chat entries and one note.
  EXPECT_NE(box.read("site/index.html").find("新着 2002件"), std::string::npos);
}
