// The page of what is new (new_marks.h): what the latest run added, or
// without a piece index what was cut since the last export, saying which
// it shows. The pieces in time order, the note files, the room visits (or,
// without an index, the room files that grew).
#pragma once
#include <vector>

#include "export/collection.h"
#include "export/kind_pages.h"
#include "export/room_pages.h"
#include "export/site.h"

inline constexpr char kNewPage[] = "new.html";

/// Writes kNewPage (and "new-2.html" on, 2,000 things a page), after the
/// pages it links to; returns how many things it lists. The calendar's pieces must be in time order (writeDayPages).
long writeNewPage(Site& site, const Collection& collection, const std::vector<RoomSummary>& rooms,
                  const KindSummary (&kinds)[KindCount]);
