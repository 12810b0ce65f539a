// --html DIR, which exports the collection of the current directory as a
// site instead of cutting logs.
#pragma once

struct Store;

/// When the command line is --html DIR, exports through `store` and sets
/// `code` to the exit code; false for any other command line.
bool answerHtmlExport(Store& store, int argc, char** argv, int& code);
