// Shell completion for the command line, made from the table of long
// options so that an option added there is completed too.
#pragma once
#include <string>

/// A bash script that completes the options, a directory after --html
/// and the like, and file names elsewhere; it defines _snipwell.
std::string bashCompletion();

/// The same for zsh, as an autoloaded _snipwell.
std::string zshCompletion();
