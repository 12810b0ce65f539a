// Dates from log names: terminal programs named a day's log for the day
// (940501.LOG, 19940501.LOG). A log copied without its time keeps the
// copy's date, which its stamps, its archive names and its ledger record
// would take; the name still tells the day.
#pragma once
#include <cstdint>

struct LogTable;

/// The DOS date word of the day `name` begins with: six digits (YYMMDD,
/// 80-99 as 19YY, else 20YY) or eight (YYYYMMDD), then no further digit,
/// a real day from 1980 to 2107. 0 when it begins with no date.
uint16_t nameDate(const char* name);

/// Looks at each log of `table`, in the order found, whose name tells
/// another day than its file's date. With `fromName` such a log takes the
/// name's day at 00:00:00 (a log already of that day keeps its time);
/// without, one line on standard error says how many there are. Returns
/// how many there are.
int applyNameDates(LogTable& table, bool fromName);
