// What a stored note file begins with, for the note start to compare: its
// fourth line. A note file of four lines or more is read for it once per
// run, since appending cannot change its first four lines; it is read again
// after this process removed or renamed it and after another program ran.
#pragma once

/// The fourth line of the file at `path` (in the current directory), or
/// the last line of a shorter file, into `line` as readLine with 256 bytes
/// reads it; empty for an empty file. Returns how many of the first four
/// lines the file has, or -1 when it cannot be opened for reading.
int storedFourthLine(const char* path, char (&line)[256]);
