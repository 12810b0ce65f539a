// --html DIR, which exports the collection of the current directory as a
// site instead of cutting logs.
#pragma once

/// When the command line is --html DIR, exports and ends the process;
/// otherwise returns.
void answerHtmlExport(int argc, char** argv);
