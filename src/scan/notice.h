// The screen notice with which a capture announces a piece: the text in a
// colour, the colour escapes left out with -h.
#pragma once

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
