// Page file names made from names in the collection. A board directory or a
// room file may be named anything the file system allows ("..", "%", "?",
// "/" in a nested board, Shift-JIS bytes); the page's name keeps only
// letters, digits, "-", "_" and inner dots of it, and kana, kanji and
// full-width letters as UTF-8, after a number that makes it unique, so that
// it stays one file inside the site and a link to it needs no escaping.
#pragma once
#include <string>

struct SjisTable;

/// "<kind>-<number>-<readable part of name>.html", at most about 80 bytes.
/// Without `table` a Shift-JIS character is left out whole.
std::string pageName(const char* kind, long number, const std::string& name, const SjisTable* table = nullptr);
