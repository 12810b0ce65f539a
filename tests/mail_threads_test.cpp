// Reading received mails' headers back, and folding reply marks into threads.
#include <gtest/gtest.h>

#include <string>

#include "export/mail_threads.h"
#include "export/sjis_decode.h"

// Follows a mail from its header lines to the keys that group it. Header lines fill the index,
// reply marks come off the subject, and finishMails gives keys for thread and person. Lines carry
// no mail number, so beginMail must come before the lines of its mail.
TEST(MailThreads, ReplyMarksFoldIntoTheSubject) {
  struct {
    const char* subject;
    const char* thread;
  } cases[] = {
      {"日曜日のオフ会", "日曜日のオフ会"},
      {"Re: 日曜日のオフ会", "日曜日のオフ会"},
      {"RE:Re: re : x", "x"},
      {"Re[2]: x", "x"},
      {"Re^3: x", "x"},
      {"Re> x", "x"},
      {"Ｒｅ：x", "x"},
      {"　Re: x ", "x"},
      {"Reply about x", "Reply about x"},  // a word, not a mark
      {"Re:", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(threadSubject(c.subject), c.thread) << c.subject;
}

TEST(MailThreads, HeadersAreReadOnceEach) {
  MailIndex index;
  beginMail(index, 0, 1, nullptr);
  // The leading blank line must not end the reading, and the first value of each header stands:
  // the quoted Subject and the second Sender change nothing.
  for (const char* line : {"\n", "Sender : HANAKO   (x)\n", "Date   : 94/05/13 23:10\n", "Subject: first\n",
                           "Subject: quoted in the text\n", "Sender : OTHER\n"})
    readMailHeader(index, line, std::char_traits<char>::length(line));
  // Beginning a mail opens every header anew. This one gets no Sender, and its sender must stay
  // empty instead of keeping HANAKO.
  beginMail(index, 0, 2, nullptr);
  readMailHeader(index, "Subject: second\n", 16);
  const MailEntry& m = index.mails[0];
  EXPECT_EQ(headerText(index, m.sender), "HANAKO   (x)");
  EXPECT_EQ(headerText(index, m.date), "94/05/13 23:10");
  EXPECT_EQ(headerText(index, m.subject), "first");
  EXPECT_EQ(headerText(index, index.mails[1].subject), "second");
  EXPECT_EQ(headerText(index, index.mails[1].sender), "");
  EXPECT_EQ(senderText("HANAKO   (x) "), "HANAKO (x)");
  // The Date header orders mails, the stamp only when it cannot be read.
  StampTime may13;
  may13.year = 1994, may13.month = 5, may13.day = 13;
  EXPECT_LT(mailTime("94/05/13 23:10", -1), mailTime("94/05/14 01:00", -1));
  // The stamp gives the day's start, so it sorts before 23:10 of that day.
  EXPECT_LT(mailTime("", may13.key()), mailTime("94/05/13 23:10", -1));
  // A date without its year cannot be read, and with -1 for no stamp the time is 0.
  EXPECT_EQ(mailTime("05/14 01:00", -1), 0);
}

TEST(MailThreads, SentMailMeetsReceivedMailByFoldedSubjectAndHandle) {
  SjisTable table;
  ASSERT_TRUE(loadSjisTable(table));
  MailIndex index;
  beginMail(index, 0, 1, nullptr);
  for (const char* line : {"Sender : HANAKO   (x)\n", "Subject: shogi\n"})
    readMailHeader(index, line, std::char_traits<char>::length(line));
  // Differs in case, reply mark and bracketed name, yet must get the received mail's keys.
  addSentMail(index, 0, 1, nullptr, "hanako", "Re: shogi");
  addSentMail(index, 0, 2, nullptr, "JIRO", "shogi club");
  std::vector<MailKeys> keys = finishMails(index, table);
  EXPECT_TRUE(index.mails[1].sent && !index.mails[0].sent);
  EXPECT_EQ(headerText(index, index.mails[1].sender), "hanako");
  // Keys come in the index's order, received mail first.
  const MailKeys &got = keys[0], &reply = keys[1], &other = keys[2];
  EXPECT_EQ(reply.thread, got.thread);
  EXPECT_EQ(reply.person, got.person);
  EXPECT_NE(other.thread, got.thread);
  EXPECT_NE(other.person, got.person);
  EXPECT_EQ(handleOf("  hanako   (花子)"), "HANAKO");
  EXPECT_EQ(handleOf(""), "");
}
