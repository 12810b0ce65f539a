// What the capture tests share: one log cut end to end, with the bytes
// expected in every file and on the screen. Expected texts are written as
// UTF-8 with two tokens: "{stamp}" and its line end stand for the
// CaptureStamp line of the log's date, "{33}" for the colour escape ESC [33m.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "support/sandbox.h"

using Files = std::map<std::string, std::string>;

/// A log as the terminal recorded it: Shift-JIS with CR LF.
inline std::string logOf(const std::string& utf8) { return dos(sj(utf8)); }

/// A capture file: Shift-JIS with CR LF, stamps expanded.
inline std::string fileOf(const std::string& utf8) {
  const std::string token = "{stamp}\r\n";
  std::string text = dos(sj(utf8));
  for (size_t at; (at = text.find(token)) != std::string::npos;) text.replace(at, token.size(), stampLine());
  return text;
}

/// The screen: Shift-JIS with LF, colour escapes expanded.
inline std::string screenOf(const std::string& utf8) {
  std::string text = sj(utf8);
  for (size_t at = 0; (at = text.find('{', at)) != std::string::npos;) {
    size_t end = text.find('}', at);
    if (end == std::string::npos) break;
    std::string inside = text.substr(at + 1, end - at - 1);
    bool number = !inside.empty() && std::all_of(inside.begin(), inside.end(), ::isdigit);
    if (number) text.replace(at, end - at + 1, "\x1b[" + inside + "m");
    ++at;
  }
  return text;
}

/// The screen of a run that cuts only A.LOG, around what its captures print.
inline std::string cutScreen(const Sandbox& box, const std::string& captures, bool deleted = false) {
  return kBanner + std::string("1 file(s) found\n\n<<<Target Logfile is ") + box.path("A.LOG") +
         " >>>\n\n" + captures + (deleted ? "Delete:A.LOG\n" : "") + "\nCutted 1 file(s)\nFin.\n";
}

/// One log and what cutting it must leave.
struct Cut {
  const char* what;
  std::string log;
  std::vector<std::string> options;
  Files captures;      ///< every capture file; telegram.log defaults to its stamp alone
  std::string screen;  ///< what the captures print
};

/// Cuts `c.log` as A.LOG and compares the exit code, the screen and every file.
inline void expectCut(const Cut& c) {
  Sandbox box;
  box.write("A.LOG", c.log);
  std::vector<std::string> args = c.options;
  args.push_back("A.LOG");
  RunResult r = box.run(args);
  bool deleting = std::find(c.options.begin(), c.options.end(), "-d") != c.options.end();
  Files want = c.captures;
  want.emplace("telegram.log", stampLine());
  if (!deleting) want["A.LOG"] = c.log;
  EXPECT_EQ(r.code, 0) << c.what;
  EXPECT_EQ(r.out, cutScreen(box, c.screen, deleting)) << c.what;
  EXPECT_EQ(box.files(), want) << c.what;
  EXPECT_EQ(r.err, "") << c.what;
}
