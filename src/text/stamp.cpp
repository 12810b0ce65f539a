// Every piece a cut writes is headed with this stamp, and the export reads
// it back (export/stamp_line.cpp): the two must agree on its layout.
#include "text/stamp.h"

#include <cstdio>

namespace {
const char kBlackSquares[] = "\x81\xa1\x81\xa1\x81\xa1";  // ■■■
}

void formatCaptureStamp(char* out, uint16_t date, uint16_t time) {
  std::snprintf(out, kStampSize, "%s    %s %2d-%2d-%2d %2d:%2d:%2d   %s\n", kBlackSquares,
                "TIME:", (date >> 9) + 1980, (date >> 5) & 0x0f, date & 0x1f, time >> 11,
                (time >> 5) & 0x3f, (time & 0x1f) * 2, kBlackSquares);
}
