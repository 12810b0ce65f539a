// --html DIR, which exports the collection of the current directory as a
// site instead of cutting logs.
#pragma once

struct Store;

/// When the command line is --html DIR, exports through `store` and sets
/// `code` to the exit code; false for any other command line.
bool answerHtmlExport(Store& store, int argc, char** argv, int& code);

/// What every export does first: names the start directory and waits for
/// a cut under way there. False, with `code` set, when the directory
/// cannot be told.
bool startExport(Store& store, int& code);
