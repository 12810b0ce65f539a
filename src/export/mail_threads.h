// Received mail as people read it: by thread (the subject with its "Re:"
// prefixes folded), by correspondent and by date, on one page that links
// each mail where its month's page shows it. The headers are read as the
// pages are written, into one buffer for all mails, so that tens of
// thousands of mails cost a few MB. Sent mail keeps neither addressee nor
// subject in sendmail.log: it joins the threads only where the piece index
// gave them, and is otherwise listed by date alone, on its own pages.
#pragma once
#include <cstdint>
#include <string>
#include <deque>
#include <vector>

#include "export/stamp_line.h"

struct SjisTable;

/// Where one header's bytes are in MailIndex::text.
struct MailHeader {
  uint32_t at = 0;
  uint16_t len = 0;
};

struct MailEntry {
  int32_t part = 0;          ///< the mail's page, an index of the kind's parts
  int32_t piece = 0;         ///< its number, the "p" of its anchor
  int64_t stampKey = -1;     ///< StampTime::key of the log it was cut from; -1 undated
  bool sent = false;         ///< from sendmail.log: `part` is of its pages, `sender` holds the addressee
  MailHeader sender;         ///< "HANAKO   (花子)", Shift-JIS, as the "Sender : " line has it
  MailHeader date;           ///< "94/05/13 23:10", as the "Date   : " line has it
  MailHeader subject;        ///< as the "Subject: " line has it
};

/// What a mail is ordered and grouped by, worked out only once every mail
/// is read.
struct MailKeys {
  int64_t time = 0;     ///< orders mails by when they were sent
  uint64_t thread = 0;  ///< the folded subject's hash
  uint64_t person = 0;  ///< the hash of the correspondent's handle
};

struct MailIndex {
  std::deque<MailEntry> mails;  ///< a deque: growing never holds two copies at once
  std::string text;  ///< the headers' bytes
  bool sentThreaded = false;  ///< sent mails are among them
};

/// Begins the entry of the next mail.
void beginMail(MailIndex& index, int32_t part, int32_t piece, const StampTime* stamp);

/// Adds a sent mail of the addressee `to` and `subject` (Shift-JIS, as the
/// piece index has them).
void addSentMail(MailIndex& index, int32_t part, int32_t piece, const StampTime* stamp, const std::string& to,
                 const std::string& subject);

/// Reads one of the last mail's first lines when it is a header.
void readMailHeader(MailIndex& index, const char* line, size_t len);

/// A header's bytes.
std::string headerText(const MailIndex& index, const MailHeader& header);

/// Each mail's time, thread and person, by the mails' order.
std::vector<MailKeys> finishMails(const MailIndex& index, const SjisTable& table);

/// `subject` (UTF-8) without its reply marks: "Re: Re[2]: Ｒｅ：x" is "x".
std::string threadSubject(const std::string& subject);

/// A sender for the page (UTF-8): the blanks that lined the header up are one.
std::string senderText(const std::string& utf8);

/// The handle of a sender or addressee, upper case: "HANAKO   (花子)" and
/// "hanako" are both "HANAKO", so that mail to and from one member meet.
std::string handleOf(const std::string& utf8);

/// A number that orders mails by when they were sent: the "Date" header
/// when it can be read ("94/05/13 23:10"), else `stampKey`.
int64_t mailTime(const std::string& date, int64_t stampKey);
