// Page file names made from names in the collection. A board directory or a
// room file may be named anything the file system allows ("..", "%", "?",
// "/" in a nested board, Shift-JIS bytes); the page's name keeps only
// letters, digits, "-", "_" and inner dots of it, after a number that makes
// it unique, so that it stays one file inside the site and a link to it
// needs no escaping.
#pragma once
#include <string>

/// "<kind>-<number>-<readable part of name>.html", at most about 80 bytes.
std::string pageName(const char* kind, long number, const std::string& name);
