// The CaptureStamp: the line that heads each capture, with the date and
// time of the log being cut, e.g. "■■■    TIME: 1994- 5-14 22: 8:12   ■■■".
#pragma once
#include <cstdint>

constexpr int kStampSize = 64;

/// Formats the stamp, with its line end, into `out` (kStampSize bytes).
void formatCaptureStamp(char* out, uint16_t dosDate, uint16_t dosTime);
