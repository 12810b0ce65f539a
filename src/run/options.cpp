// The option letters and long options of the command line; the letters
// are read without case, as on the old system.
#include "run/options.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "text/ascii.h"

namespace {
// One table drives both the setting of long options and the guess at a mistyped one. A row with a
// null mode takes part in the guess but is refused by setLongOption, so its caller has to handle
// that option itself. The single letters are separate: setOptions applies them and
// wrongOptionLetter finds the one it refused.
constexpr LongOption kLong[] = {
    {"--dry-run", nullptr, &RunModes::dryRun, "say what a run would do, and do nothing"},
    {"--summary", nullptr, &RunModes::summary, "end with a table of what was cut"},
    {"--again", nullptr, &RunModes::again, "cut logs cut before again"},
    {"--all", nullptr, &RunModes::all, "cut every log that matches, more than 256 too"},
    {"--date-from-name", nullptr, &RunModes::dateFromName, "date a log named for a day by its name"},
    {"--utf8", nullptr, &RunModes::utf8, "the screen in UTF-8 also in a pipe"},
    {"--only", "KINDS", nullptr, "cut only these kinds of pieces"},
    {"--archiver", "PROGRAM", nullptr, "pack old notes with PROGRAM"},
    {"--html", "DIR", nullptr, "write a site of what was cut here"},
    {"--export", "FORMAT DIR", nullptr, "write what was cut here for other tools", "text mbox jsonl"},
    {"--help", nullptr, nullptr, "show the help"},
    {"--version", nullptr, nullptr, "show the version"},
};

// Edits (insert, delete, replace, case ignored) from `a` to `b`.
size_t editDistance(const std::string& a, const std::string& b) {
  // One row of the distance table is enough: after round i, row[j] is the distance from the first
  // i bytes of `a` to the first j of `b`.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      bool same = upperAscii(a[i - 1]) == upperAscii(b[j - 1]);
      // Here row[j] is still from the round before and row[j - 1] already from this one;
      // `diagonal` saves the old row[j - 1], which was overwritten.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}
}  // namespace

std::span<const LongOption> longOptions() { return kLong; }

bool setLongOption(RunModes& modes, const char* argument) {
  for (const LongOption& option : kLong) {
    // The match is exact in case, while editDistance ignores it: --AGAIN sets nothing but is
    // answered with --again at distance 0.
    if (!option.mode || std::strcmp(argument, option.name) != 0) continue;
    modes.*option.mode = true;
    return true;
  }
  return false;
}

std::string nearestLongOption(const char* argument) {
  std::string typed = argument;
  // "--html=site" means --html; a value glued on is not a typing error.
  if (size_t equals = typed.find('='); equals != std::string::npos) typed.resize(equals);
  const char* best = nullptr;
  size_t bestDistance = 0;
  for (const LongOption& option : kLong) {
    size_t d = editDistance(typed, option.name);
    // On a tie the option listed first stays.
    if (!best || d < bestDistance) {
      best = option.name;
      bestDistance = d;
    }
  }
  // Two slips in a name of ten letters are a typing error; more is another word.
  size_t near = typed.size() <= 5 ? 1 : 2;
  // --dryrun has eight bytes, so two edits are allowed, and it is one away from --dry-run. With
  // five bytes or fewer only one edit is, as for --al and --all.
  if (!best || bestDistance > near || typed.size() <= 2) return "";
  return best;
}

// Letters are applied as they are read, so -dx has already set deleteLog when x returns false. The
// argument must hold at least its marker, since reading starts one byte after it.
bool setOptions(RunOptions& options, const char* argument) {
  for (const char* p = argument + 1; *p; ++p) {
    switch (upperAscii(*p)) {
      case 'D': options.deleteLog = 1; break;
      case 'E': options.noEscape = 1; break;
      case 'R': options.displayLog = 1; break;
      case 'H': options.hideStatus = 1; break;
      case 'T': options.talkRoom = 1; break;
      default: return false;
    }
  }
  return true;
}

char wrongOptionLetter(const char* argument) {
  // These letters must match the cases in setOptions, or a refused letter would go unnamed here.
  for (const char* p = argument + 1; *p; ++p)
    if (!std::strchr("DERHT", upperAscii(*p))) return *p;
  return 0;
}
