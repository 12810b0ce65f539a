// Reading received mails' headers back, and folding reply marks into threads.
#include <gtest/gtest.h>

#include <string>

#include "export/mail_threads.h"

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

TEST(MailThreads, HeadersAreReadFromTheFirstLinesOnly) {
  MailEntry mail;
  for (const char* line : {"\n", "Sender : HANAKO   (x)\n", "Date   : 94/05/13 23:10\n", "Subject: first\n",
                           "Subject: quoted in the text\n", "Sender : OTHER\n"})
    readMailHeader(mail, line, std::char_traits<char>::length(line));
  EXPECT_EQ(mail.sender, "HANAKO   (x)");
  EXPECT_EQ(mail.date, "94/05/13 23:10");
  EXPECT_EQ(mail.subject, "first");
  EXPECT_EQ(senderHandle(mail.sender), "HANAKO");
  // The Date header orders mails, the stamp only when it cannot be read.
  MailEntry later = mail, undated;
  later.date = "94/05/14 01:00";
  undated.stamped = true;
  undated.stamp.year = 1994;
  undated.stamp.month = 5;
  undated.stamp.day = 13;
  EXPECT_LT(mailTime(mail), mailTime(later));
  EXPECT_LT(mailTime(undated), mailTime(mail));
  later.date = "05/14 01:00";
  EXPECT_EQ(mailTime(later), 0);
}
