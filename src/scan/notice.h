// The screen notice with which a capture announces a piece: the text in a
// colour, the colour escapes left out with -h.
#pragma once
#include <cstddef>

constexpr int kColourArchive = 31;
constexpr int kColourTelegram = 33;
constexpr int kColourChat = 34;
constexpr int kColourTopicMail = 35;
constexpr int kColourBoard = 36;
constexpr int kColourRoom = 32;

/// ESC[<colour>m, for a colour of 0 to 99.
void printColour(int colour);

/// ESC[<colour>m, `text`, a line end when `lineEnd`, then ESC[0m; with
/// `hideStatus` (-h) the text and line end alone.
void printNotice(bool hideStatus, int colour, const char* text, bool lineEnd = true);

/// Room for a notice of a text of up to kNoticeText bytes.
inline constexpr size_t kNoticeText = 256;
inline constexpr size_t kNoticeRoom = 16 + kNoticeText;

/// The bytes printNotice prints, into `out` (kNoticeRoom bytes), for a
/// text of at most kNoticeText bytes; their length.
size_t formatNotice(char* out, bool hideStatus, int colour, const char* text, bool lineEnd = true);
