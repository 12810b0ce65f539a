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

#include "run/options.h"
#include "support/sandbox.h"

namespace {
// What a finished child left behind. A test can stream `output` into its failure message whichever
// stream the program wrote to.
struct Command {
  int code = -1;
  std::string output;  ///< standard output and error together
};

// Runs args[0], looked up through PATH, without a shell, so arguments need no quoting. It blocks
// until the child ends. Only a failing pipe or fork throws; a program that cannot be started shows
// up as code 127.
Command runCommand(const std::vector<std::string>& args) {
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  // execvp takes pointers to writable strings. They point into this copy, so it must stay
  // unchanged once argv is filled.
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // Both streams share one pipe, so a test that compares `output` exactly also requires that
    // nothing else went to standard error.
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(out[0]);
    unsetenv("DESTDIR");  // the prefix alone decides where files go
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit skips the exit handlers and stdio buffers that the
    // child inherited from the test process.
    _exit(127);
  }
  // While the parent holds a write end open, read never reports end of file and the loop below
  // would hang.
  close(out[1]);
  Command result;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) result.output.append(buf, size_t(n));
  close(out[0]);
  int status = 0;
  // Waiting comes after reading to the end: a child that fills the pipe blocks until it is read,
  // and would never exit.
  waitpid(pid, &status, 0);
  // An exit with 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// Returns an empty string for a file that cannot be opened, just as for an empty one, so a caller
// that must tell them apart checks first.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

const std::string kManPage = SNIPWELL_SOURCE_DIR "/doc/snipwell.1";
// The completions come from the build tree, unlike the manual page, so the build must have made
// them before these tests run.
const std::string kBashCompletion = SNIPWELL_BUILD_DIR "/completion/snipwell";
const std::string kZshCompletion = SNIPWELL_BUILD_DIR "/completion/_snipwell";

std::string debianArchitecture() {
  Command arch = runCommand({"dpkg", "--print-architecture"});
  std::string name = arch.output;
  while (!name.empty() && name.back() == '\n') name.pop_back();
  return name;
}

TEST(Install, PutsProgramAndManualPageUnderThePrefix) {
  Sandbox prefix;
  Command install = runCommand({SNIPWELL_CMAKE_COMMAND, "--install", SNIPWELL_BUILD_DIR, "--prefix", prefix.dir()});
  ASSERT_EQ(install.code, 0) << install.output;

  std::string program = prefix.path("bin/snipwell");
  // A zero exit from the install step does not show that the program arrived with its execute
  // permission.
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << install.output;
  Command version = runCommand({program, "--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output, "snipwell " SNIPWELL_VERSION "\n");

  std::string page = prefix.path("share/man/man1/snipwell.1");
  ASSERT_TRUE(prefix.exists("share/man/man1/snipwell.1")) << install.output;
  EXPECT_EQ(readFile(page), readFile(kManPage));
  EXPECT_EQ(prefix.read("share/bash-completion/completions/snipwell"), readFile(kBashCompletion));
  EXPECT_EQ(prefix.read("share/zsh/vendor-completions/_snipwell"), readFile(kZshCompletion));
}

// The package as a user gets it: what it holds, and the program run from
// where it unpacks.
TEST(Install, DebianPackageHoldsProgramManualPageAndCompletions) {
  // `command -v` is built into the shell, hence the detour through sh.
  if (runCommand({"sh", "-c", "command -v dpkg-deb"}).code != 0) GTEST_SKIP() << "no dpkg-deb";
  // Packing and unpacking get a directory each, so `root` holds nothing but what the package
  // brought.
  Sandbox out, root;
  Command pack = runCommand({SNIPWELL_CPACK_COMMAND, "-G", "DEB", "--config", SNIPWELL_BUILD_DIR "/CPackConfig.cmake",
                             "-B", out.dir()});
  ASSERT_EQ(pack.code, 0) << pack.output;
  std::string deb = out.path("snipwell_" SNIPWELL_VERSION "_" + debianArchitecture() + ".deb");
  ASSERT_TRUE(out.exists("snipwell_" SNIPWELL_VERSION "_" + debianArchitecture() + ".deb")) << pack.output;

  Command contents = runCommand({"dpkg-deb", "--contents", deb});
  ASSERT_EQ(contents.code, 0) << contents.output;
  // The line end after each path keeps a longer name that merely starts with it from matching.
  for (const char* path : {"./usr/bin/snipwell", "./usr/share/man/man1/snipwell.1",
                           "./usr/share/bash-completion/completions/snipwell",
                           "./usr/share/zsh/vendor-completions/_snipwell"})
    EXPECT_NE(contents.output.find(std::string(path) + "\n"), std::string::npos) << path << "\n" << contents.output;

  // Every library the program loads is a dependency of the package.
  Command depends = runCommand({"dpkg-deb", "-f", deb, "Depends"});
  EXPECT_NE(depends.output.find("liblhasa0"), std::string::npos) << depends.output;

  // `dpkg -x` only extracts the files: nothing is installed on the system and no root rights are
  // needed.
  ASSERT_EQ(runCommand({"dpkg", "-x", deb, root.dir()}).code, 0);
  Command version = runCommand({root.path("usr/bin/snipwell"), "--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.output, "snipwell " SNIPWELL_VERSION "\n");
  EXPECT_EQ(root.read("usr/share/man/man1/snipwell.1"), readFile(kManPage));
}

// What bash offers for the word being completed, the script sourced as
// bash-completion would; one word a line.
std::string bashOffers(const Sandbox& box, const std::string& words) {
  // `words` is pasted in as shell source, so '' stands for an empty word. The last word is the one
  // completed: "--html l" makes three words with snipwell, and COMP_CWORD is 2. With nothing
  // offered, printf still prints one empty line.
  std::string script = "cd '" + box.dir() + "' && source '" + kBashCompletion + "' && COMP_WORDS=(snipwell " + words +
                       ") && COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _snipwell && printf '%s\\n' \"${COMPREPLY[@]}\" | sort";
  Command offered = runCommand({"bash", "-c", script});
  EXPECT_EQ(offered.code, 0) << offered.output;
  return offered.output;
}

TEST(Completion, BashCompletesOptionsDirectoriesAndLogs) {
  Sandbox box;
  // One file and one directory, so the rows show which of the two each position accepts.
  box.write("A.LOG", "");
  box.mkdir("logs");
  struct Row {
    std::string words;
    std::string offered;
  } rows[] = {
      {"--dr", "--dry-run\n"},
      {"--a", "--again\n--all\n--archiver\n"},
      {"-d --date", "--date-from-name\n"},
      {"--html ''", "logs\n"},  // a directory only
      {"--html l", "logs\n"},
      {"''", "A.LOG\nlogs\n"},
      {"--all A", "A.LOG\n"},
      {"--only b", "boards\n"},
      {"--export ''", "jsonl\nmbox\ntext\n"},
      {"--export text ''", "logs\n"},
      {"--only ''", "boards\nchat\nmail\nsendmail\ntalk\ntelegram\ntopics\n"},
  };
  for (const Row& row : rows) EXPECT_EQ(bashOffers(box, row.words), row.offered) << row.words;
  // Every long option of the program, also one added later.
  std::string all = bashOffers(box, "--");
  for (const LongOption& option : longOptions())
    EXPECT_NE(all.find(std::string(option.name) + "\n"), std::string::npos) << option.name;
}

TEST(Completion, ZshScriptParsesAndOffersEveryOption) {
  if (runCommand({"sh", "-c", "command -v zsh"}).code != 0) GTEST_SKIP() << "no zsh";
  Command parse = runCommand({"zsh", "-n", kZshCompletion});
  EXPECT_EQ(parse.code, 0) << parse.output;
  std::string script = readFile(kZshCompletion);
  // rfind from position 0 can match only at the start. zsh's completion system reads the #compdef
  // tag from the first line.
  EXPECT_EQ(script.rfind("#compdef snipwell\n", 0), 0u);
  // The quote and the bracket enclose the name, so a longer option does not count for a shorter
  // one.
  for (const LongOption& option : longOptions())
    EXPECT_NE(script.find("'" + std::string(option.name) + "["), std::string::npos) << option.name;
  EXPECT_NE(script.find("'--html[write a site of what was cut here]:DIR:_files -/'"), std::string::npos);
}

TEST(ManualPage, CoversOptionsEnvironmentFilesAndExitCodes) {
  std::string page = readFile(kManPage);
  // Stops here if the page could not be read, rather than failing every search below.
  ASSERT_FALSE(page.empty());
  EXPECT_NE(page.find(".TH SNIPWELL 1 "), std::string::npos);
  EXPECT_NE(page.find("\"snipwell " SNIPWELL_VERSION "\""), std::string::npos) << "version in .TH";
  for (const char* heading : {".SH SYNOPSIS", ".SH OPTIONS", ".SH ENVIRONMENT", ".SH FILES",
                              ".SH \"FORMAT FILES\"", ".SH \"EXIT STATUS\"", ".SH EXAMPLES"})
    EXPECT_NE(page.find(heading), std::string::npos) << heading;
  // In the page these read `\-`, roff's minus sign; the line end makes the option stand alone
  // after .B.
  for (const char* option : {".B \\-d\n", ".B \\-e\n", ".B \\-r\n", ".B \\-h\n", ".B \\-t\n",
                             ".B \\-\\-help\n", ".B \\-\\-version\n"})
    EXPECT_NE(page.find(option), std::string::npos) << option;
  for (const char* word : {".B LOG\n", ".B HANDLE\n", "telegram.log", "chat.log", "topics.log",
                           "mail.log", "sendmail.log", ".lzh", "room12.log", ".fmt"})
    EXPECT_NE(page.find(word), std::string::npos) << word;
  // The index of each of the first eight messages is its exit code, so their order matters.
  const char* messages[] = {"Fin.", "Too many Options !", "Cannot open logfile !", "FileEND !!",
                            "There are no logfile !", "Options switch failed !", "Logfile read error !",
                            "Format file open error !", "cutBS>Too long string data."};
  // For code 2 the page must hold ".B 2" and, on the very next line, ".B Cannot open logfile !".
  for (int code = 0; code <= 7; ++code)
    EXPECT_NE(page.find(".B " + std::to_string(code) + "\n.B " + messages[code] + "\n"), std::string::npos)
        << "exit code " << code;
  // The ninth message is tied to no exit code here; it only has to appear somewhere.
  EXPECT_NE(page.find(messages[8]), std::string::npos);
}

TEST(ManualPage, RendersWithoutWarnings) {
  if (runCommand({"sh", "-c", "command -v groff"}).code != 0) GTEST_SKIP() << "no groff";
  // -z suppresses the formatted page and -ww enables all warnings, so whatever is left in `output`
  // is a complaint.
  Command render = runCommand({"groff", "-man", "-Tutf8", "-ww", "-z", kManPage});
  EXPECT_EQ(render.code, 0);
  EXPECT_EQ(render.output, "");
}
}  // namespace
