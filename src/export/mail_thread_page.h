// The page of mail by thread, by correspondent and by date: the received
// mails, and the sent ones whose addressee and subject the piece index gave.
#pragma once
#include <vector>

#include "export/kind_pages.h"
#include "export/mail_threads.h"
#include "export/site.h"

inline constexpr char kMailThreadsPage[] = "mail-threads.html";

/// Writes kMailThreadsPage for `mails`, read from the pages of the mail
/// kinds in `kinds`. False on failure (recorded in `site`).
bool writeMailThreadPage(Site& site, MailIndex& mails, const KindSummary (&kinds)[KindCount]);
