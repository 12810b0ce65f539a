// The pages of the room files. Where the piece index covers a room file,
// each visit is a section of its own, headed by the date of the log it was
// cut from, in the file's order, and the page lists the visits at the top;
// the part of the file before the first visit the index knows (all of a
// file cut before there was an index) is one section without a date, first.
// A room of more than about 1 MiB of pages goes on over further pages.
#pragma once
#include <string>
#include <vector>

#include "export/collection.h"
#include "export/site.h"

struct RoomVisit {
  int32_t day = 0;       ///< of the log it was cut from, year * 10000 + month * 100 + day; 0 when not known
  int32_t second = 0;    ///< and its time of day
  int32_t page = 1;      ///< the room's page it begins on, from 1
  bool covered = false;  ///< a visit the index told; else the part it does not cover
  bool fresh = false;    ///< of the latest run
};

/// "1994-05-14 22:08:12"; empty when the visit's date is not known.
std::string visitDate(const RoomVisit& visit);

struct RoomSummary {
  std::string file;
  std::string name;  ///< the file's name, UTF-8
  std::string page;  ///< the first page
  int pages = 0;
  uint64_t size = 0;
  bool fresh = false;  ///< grown since the last export, or a visit of the latest run
  std::vector<RoomVisit> visits;  ///< the sections, in the file's order
  long uncovered = 0;  ///< sections the index does not cover: 0 or 1, the first
};

/// The name of a room's page `number` (from 1).
std::string roomPageName(const RoomSummary& room, int number);

/// The anchor of a room's section: "v1" for the first visit the index
/// knows, "v0" for the part it does not cover.
std::string roomSectionId(const RoomSummary& room, size_t section);

/// False on failure (recorded in `site`).
bool exportRooms(Site& site, const Collection& collection, std::vector<RoomSummary>& rooms);
