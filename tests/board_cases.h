// What the board tests share: a board log cut end to end over files that
// exist before the run, with the bytes expected in every file afterwards.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "board/lzh_reader.h"
#include "capture_cases.h"

/// The screen notice of a board header: the header line in colour 36.
inline std::string headerNotice(const std::string& utf8) { return "{36}" + utf8 + "{0}"; }

inline const std::string kNewNote = "New BaseNote arrived. Now creating...\n";
inline const std::string kExisting = "BaseNote has already exist. Appending\n";

/// One board log, the files before the run, and what cutting it must leave.
struct BoardCut {
  const char* what;
  std::string log;  ///< as the terminal recorded it
  std::vector<std::string> options;
  Files before;        ///< written before the run, dated like the log
  Files changed;       ///< files the run makes or changes; the others stay as before
  std::string screen;  ///< UTF-8 with colour tokens, as screenOf takes it
  std::string err = "";  ///< standard error, without its "snipwell: " prefix
};

/// What an LZH archive holds, for comparing: its members' bytes one after
/// another, each read whole through the library; the bytes as they are
/// for a file that is no whole archive.
inline std::string archiveText(const std::string& bytes) {
  auto data = reinterpret_cast<const unsigned char*>(bytes.data());
  LzhListing listing = listLzhArchive(data, bytes.size());
  if (!listing.whole) return bytes;
  std::string text, member;
  for (const LzhEntry& e : listing.members) {
    if (!extractLzhMember(data, bytes.size(), e.name, member)) return bytes;
    text += member;
  }
  return text;
}

/// Cuts `c.log` as A.LOG and compares the exit code, the screen and every
/// file; an archive (*.lzh) by the bytes its members hold.
inline void expectBoardCut(const BoardCut& c, const std::vector<std::string>& env = {}) {
  Sandbox box;
  for (const auto& [name, bytes] : c.before) box.write(name, bytes);
  box.write("A.LOG", c.log);
  std::vector<std::string> args = c.options;
  args.push_back("A.LOG");
  RunResult r = box.run(args, env);
  Files got = box.files();
  for (auto& [name, bytes] : got)
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lzh") == 0) bytes = archiveText(bytes);
  bool deleting = std::find(c.options.begin(), c.options.end(), "-d") != c.options.end();
  Files want = c.before;
  for (const auto& [name, bytes] : c.changed) want[name] = bytes;
  want.emplace("telegram.log", stampLine());
  if (!deleting) want["A.LOG"] = c.log;
  EXPECT_EQ(r.code, 0) << c.what;
  EXPECT_EQ(r.out, cutScreen(box, screenOf(c.screen), deleting)) << c.what;
  EXPECT_EQ(got, want) << c.what;
  EXPECT_EQ(r.err, c.err.empty() ? "" : "snipwell: " + c.err) << c.what;
}

/// A directory of programs put first on PATH: `lha` as the test wants it,
/// run with --archiver lha.
class FakeArchiver {
 public:
  explicit FakeArchiver(const std::string& script) {
    tools_.write("lha", "#!/bin/sh\n" + script + "\n");
    chmod(tools_.path("lha").c_str(), 0755);
  }
  std::string pathVariable() const { return "PATH=" + tools_.dir() + ":" + std::getenv("PATH"); }

 private:
  Sandbox tools_;
};

/// Output of a shell command run in `dir`.
inline std::string commandOutput(const std::string& dir, const std::string& command) {
  std::string out;
  if (FILE* p = popen(("cd '" + dir + "' && " + command + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

/// The bytes of `member` (as lhasa names it: lower case) in an LHA archive.
inline std::string archiveMember(const Sandbox& box, const std::string& archive, const std::string& member) {
  return commandOutput(box.dir(), "lhasa pq '" + archive + "' '" + member + "'");
}

/// The member names of an LHA archive, one per line.
inline std::string archiveMembers(const Sandbox& box, const std::string& archive) {
  return commandOutput(box.dir(), "lhasa l '" + archive + "' | sed -n '/^---/,/^---/p' | sed '1d;$d' | awk '{print $NF}'");
}

inline bool onPath(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}
