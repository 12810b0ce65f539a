// The page of received mail by thread, by correspondent and by date.
#pragma once
#include <vector>

#include "export/kind_pages.h"
#include "export/mail_threads.h"
#include "export/site.h"

inline constexpr char kMailThreadsPage[] = "mail-threads.html";

/// Writes kMailThreadsPage for `mails`, read from the pages of `summary`.
/// False on failure (recorded in `site`).
bool writeMailThreadPage(Site& site, MailIndex& mails, const KindSummary& summary);
