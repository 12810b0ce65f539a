// The ledger: which logs were cut in this start directory, so that a log
// cut before is passed over instead of doubling every capture file. A log
// is known by the hash of its bytes and its size, whatever its name now.
//
// The ledger never stops a cut: a ledger that cannot be read or written is
// reported on standard error, and the run cuts as if it had none.
//
// Each record is one line of tab-separated fields: the hash (16 hex
// digits), the size in bytes, the log's date, when it was cut, and the path
// it was cut from; a log cut for some kinds only (--only) has one more,
// "only:boards,chat". Lines that are not records are passed over.
//
// A path is written with every byte but letters, digits, bytes from 0x80
// and "._-/+,:=@" as "%" and two hex digits, so that a name like
// "x;echo hi;.LOG" stays data to whatever reads the file. Older records
// wrote the path as it was, control bytes as "?"; they are still matched.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "scan/cut_kinds.h"

struct LedgerEntry {
  uint64_t hash = 0;
  uint64_t size = 0;
  std::string cutAt;  ///< local time, "YYYY-MM-DD HH:MM:SS"
  std::string path;   ///< the path it was cut from, as the record holds it (escaped)
  uint8_t kinds = kAllCutKinds;  ///< what it was cut for; every kind when the record does not say
};

struct Ledger {
  std::string path;
  std::vector<LedgerEntry> entries;
  bool needsLineEnd = false;  ///< the file ends in a broken record
  bool empty = true;          ///< nothing is in the file yet: begin it with its heading
};

/// Reads the ledger of `startDirectory`. False when the ledger is a
/// symbolic link, which is never followed: the run must not start.
bool loadLedger(Ledger& ledger, const std::string& startDirectory);

/// `path` as a record holds it: see above.
std::string escapeLedgerPath(const char* path);

/// True when some record has this size: only then is a log's hash needed
/// before its pass.
bool ledgerHasSize(const Ledger& ledger, uint64_t size);

/// The sizes of the records smaller than `size` but not empty, ascending,
/// each once: the logs whose bytes a log of `size` may begin with.
std::vector<uint64_t> ledgerSizesBelow(const Ledger& ledger, uint64_t size);

/// The last record of a log cut from `path`, or null.
const LedgerEntry* lastRecordOf(const Ledger& ledger, const std::string& path);

/// The record of a log of this size and hash, or null.
const LedgerEntry* findInLedger(const Ledger& ledger, uint64_t size, uint64_t hash);

/// The kinds every record of this size and hash together were cut for; 0
/// when there is none.
uint8_t kindsCutOf(const Ledger& ledger, uint64_t size, uint64_t hash);

/// Records the log at `path`, of DOS date and time `date`, `time`, as cut
/// for `kinds`. Only later runs see the record: two logs of one content
/// found by one run are both cut, as they always were.
void recordInLedger(Ledger& ledger, const char* path, uint16_t date, uint16_t time, uint64_t size,
                    uint64_t hash, uint8_t kinds = kAllCutKinds);

/// Splits one record line; false when it is not one.
bool parseLedgerLine(const char* line, size_t len, LedgerEntry& entry);
