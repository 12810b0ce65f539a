// Installing: `cmake --install` puts the program and its manual page under
// the prefix given, and the manual page covers what the program does.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/sandbox.h"

namespace {
// Runs real programs as child processes and judges them by exit code and printed text. One helper
// starts a command and collects what it prints, another loads a file whole. The install test fills
// a temporary prefix, starts the program from there and compares the installed page with the
// source page; the manual page tests search that source page for fixed text and have groff format
// it.
struct Command {
  int code = -1;
  std::string output;  ///< standard output and error together
};

Command runCommand(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  // execvp wants pointers to writable characters, hence the copy; store must outlive argv, which
  // points into it.
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    unsetenv("DESTDIR");  // the prefix alone decides where files go
    execvp(argv[0], argv.data());
    _exit(127);
  }
  // While the parent holds a write end, read never reports the end and the loop would hang.
  // Reading comes before waitpid because a child facing a full pipe would block and never exit.
  close(out[1]);
  Command result;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) result.output.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Death by signal is coded as shells do it: SIGKILL, 9, gives 137.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// A file that cannot be opened reads as an empty string, so two missing files would compare equal;
// check for existence first.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kManPage = SNIPWELL_SOURCE_DIR "/doc/snipwell.1";

TEST(Install, PutsProgramAndManualPageUnderThePrefix) {
  Sandbox prefix;
  Command install = runCommand({SNIPWELL_CMAKE_COMMAND, "--install", SNIPWELL_BUILD_DIR, "--prefix", prefix.dir()});
  ASSERT_EQ(install.code, 0) << install.output;

  std::string program = prefix.path("bin/snipwell");
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << install.output;
  Command version = runCommand({program, "--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output, "snipwell " SNIPWELL_VERSION "\n");

  std::string page = prefix.path("share/man/man1/snipwell.1");
  ASSERT_TRUE(prefix.exists("share/man/man1/snipwell.1")) << install.output;
  EXPECT_EQ(readFile(page), readFile(kManPage));
}

TEST(ManualPage, CoversOptionsEnvironmentFilesAndExitCodes) {
  std::string page = readFile(kManPage);
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find(".TH SNIPWELL 1 "), std::string::npos);
  EXPECT_NE(page.find("\"snipwell " SNIPWELL_VERSION "\""), std::string::npos) << "version in .TH";
  for (const char* heading : {".SH SYNOPSIS", ".SH OPTIONS", ".SH ENVIRONMENT", ".SH FILES",
                              ".SH \"FORMAT FILES\"", ".SH \"EXIT STATUS\"", ".SH EXAMPLES"})
    EXPECT_NE(page.find(heading), std::string::npos) << heading;
  for (const char* option : {".B \\-d\n", ".B \\-e\n", ".B \\-r\n", ".B \\-h\n", ".B \\-t\n",
                             ".B \\-\\-help\n", ".B \\-\\-version\n"})
    EXPECT_NE(page.find(option), std::string::npos) << option;
  for (const char* word : {".B LOG\n", ".B HANDLE\n", "telegram.log", "chat.log", "topics.log",
                           "mail.log", "sendmail.log", ".lzh", "room12.log", ".fmt"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
  const char* messages[] = {"Fin.", "Too many Options !", "Cannot open logfile !", "FileEND !!",
                            "There are no logfile !", "Options switch failed !", "Logfile read error !",
                            "Format file open error !", "cutBS>Too long string data."};
  // The index is the exit code: for 0 the page must hold ".B 0" directly followed by ".B Fin." on
  // the next line.
  for (int code = 0; code <= 7; ++code)
    EXPECT_NE(page.find(".B " + std::to_string(code) + "\n.B " + messages[code] + "\n"), std::string::npos)
        << "exit code " << code;
  EXPECT_NE(page.find(messages[8]), std::string::npos);
}

TEST(ManualPage, RendersWithoutWarnings) {
  if (runCommand({"sh", "-c", "command -v groff"}).code != 0) GTEST_SKIP() << "no groff";
  // -z suppresses the formatted page, so what is left in the output is diagnostics, and an empty
  // string means groff had no complaint.
  Command render = runCommand({"groff", "-man", "-Tutf8", "-ww", "-z", kManPage});
  EXPECT_EQ(render.code, 0);
  EXPECT_EQ(render.output, "");
}
}  // namespace
