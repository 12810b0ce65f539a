// Received mail as people read it: by thread (the subject with its "Re:"
// prefixes folded), by correspondent and by date, on one page that links
// each mail where its month's page shows it. The headers are read as the
// pages are written; sent mail keeps neither recipient nor subject in
// sendmail.log, so it is listed by date only, on its own pages.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/stamp_line.h"

struct MailEntry {
  int32_t part = 0;      ///< the mail's page, an index of the kind's parts
  int64_t piece = 0;     ///< its number, the "p" of its anchor
  StampTime stamp;       ///< of the log it was cut from
  bool stamped = false;
  std::string sender;    ///< "HANAKO   (花子)", Shift-JIS, as the "Sender : " line has it
  std::string date;      ///< "94/05/13 23:10", as the "Date   : " line has it
  std::string subject;   ///< Shift-JIS, as the "Subject: " line has it
};

/// Reads one of a mail's first lines into `mail` when it is a header.
void readMailHeader(MailEntry& mail, const char* line, size_t len);

/// `subject` (UTF-8) without its reply marks: "Re: Re[2]: Ｒｅ：x" is "x".
std::string threadSubject(const std::string& subject);

/// The handle of a sender line's value: "HANAKO   (花子)" gives "HANAKO".
std::string senderHandle(const std::string& sender);

/// A number that orders mails by when they were sent: the "Date" header
/// when it can be read ("94/05/13 23:10"), else the stamp.
long long mailTime(const MailEntry& mail);
