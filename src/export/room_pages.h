// The pages of the room files: each room's visits as the file holds them,
// one after the other (the file marks neither their start nor their date).
// A room of more than about 1 MiB goes on over further pages.
#pragma once
#include <string>
#include <vector>

#include "export/collection.h"
#include "export/site.h"

struct RoomSummary {
  std::string file;
  std::string name;  ///< the file's name, UTF-8
  std::string page;  ///< the first page
  int pages = 0;
  uint64_t size = 0;
  bool fresh = false;  ///< grown since the last export
};

/// False on failure (recorded in `site`).
bool exportRooms(Site& site, const Collection& collection, std::vector<RoomSummary>& rooms);
