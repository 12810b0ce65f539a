// The days that have a day page, known before any piece page is written, so
// that every piece can link straight to the days before and after its own.
// They are read ahead from the capture files' stamps by the rule the kind
// pages cut pieces by: a stamp opens a piece only when a line follows it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/collection.h"

struct Site;

/// Fills `days` (year * 10000 + month * 100 + day, ascending, each once)
/// from the capture files of `collection`. False on a read failure
/// (recorded in `site`).
bool gatherDays(Site& site, const Collection& collection, std::vector<int32_t>& days);

/// "2027-01-02（土）".
std::string dayText(int32_t day);

/// The links from a piece of `day` to the day before it that has pieces,
/// to `day` itself when it has a page, and to the day after; empty when
/// there is none of them.
std::string dayLinksHtml(const std::vector<int32_t>& days, int32_t day);
