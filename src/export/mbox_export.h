// --export mbox: DIR/received.mbox from mail.log and DIR/sent.mbox from
// sendmail.log, in the mboxrd form (a body line that begins with "From "
// after any number of ">" gets one more), one message per mail:
//
//   From HANAKO Sat May 14 22:08:12 1994
//   Date: Fri, 13 May 1994 23:10:00 -0000      the mail's own date, else the stamp
//   From: "HANAKO   (花子)" <HANAKO>          non-ASCII as RFC 2047 encoded words
//   To: <KENJI>                               $HANDLE, for received mail
//   Subject: ...                              the mail's Subject line
//   Message-ID: <19940514220812.received.1@snipwell.invalid>
//
// The envelope line takes the stamp, the time the mail was cut. A
// Message-ID is the stamp and the mail's number in its file, which only
// grows, so a second export gives the same ids. The stamps carry no time
// zone: dates say -0000, "zone unknown". A sent mail's file holds neither
// addressee nor subject: sent.mbox has $HANDLE as From, and To and Subject
// where the piece index knows them; a mail sent from inside a board note
// has X-Snipwell-Board (the board's name) and X-Snipwell-Note (its file).
#pragma once

#include "export/collection.h"
#include "export/export_job.h"

/// Writes both mailboxes into the job's building directory. False on
/// failure (recorded in `job`).
bool writeMailboxes(ExportJob& job, const Collection& collection);
