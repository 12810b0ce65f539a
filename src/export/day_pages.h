// The calendar on the index, a month a grid with each day shaded by how
// much was cut that day, and a page per day with that day's pieces of
// every kind in time order, linked to the days before and after.
#pragma once
#include "export/calendar.h"
#include "export/kind_pages.h"
#include "export/site.h"
#include "store/out_file.h"

/// Sorts the calendar's pieces by time and writes the day pages. False on
/// failure (recorded in `site`).
bool writeDayPages(Site& site, Calendar& calendar, const KindSummary (&kinds)[KindCount]);

/// The calendar's section of the index, after writeDayPages.
void writeCalendarSection(const Calendar& calendar, OutFile& index);
