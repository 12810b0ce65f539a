// --export FORMAT DIR, which writes the collection of the current directory
// in a form other tools read instead of cutting logs.
#pragma once

struct Store;

/// When the command line is --export FORMAT DIR, exports through `store`
/// and sets `code` to the exit code; false for any other command line.
bool answerFormatExport(Store& store, int argc, char** argv, int& code);
