// The completion scripts are written out at build time (completion_main.cpp)
// and installed beside the program.
#include "run/completion.h"

#include <cstring>

#include "run/options.h"

namespace {
constexpr char kLetters[][3] = {"-d", "-e", "-r", "-h", "-t"};
constexpr const char* kLetterWhat[] = {"delete each log once cut", "logs without escape sequences",
                                       "show the lines that are cut", "notices without colour",
                                       "cut talk rooms too"};

bool takesDirectory(const LongOption& option) { return option.argument && std::strcmp(option.argument, "DIR") == 0; }
}  // namespace

std::string bashCompletion() {
  std::string words, dirs, files;
  for (const char* letter : kLetters) words += std::string(letter) + " ";
  for (const LongOption& option : longOptions()) {
    words += std::string(option.name) + " ";
    if (option.argument) (takesDirectory(option) ? dirs : files) += std::string(option.name) + "|";
  }
  words.pop_back();
  std::string script =
      "# bash completion for snipwell\n"
      "_snipwell() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  case $prev in\n";
  if (!dirs.empty()) {
    dirs.pop_back();
    script += "    " + dirs + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
  }
  if (!files.empty()) {
    files.pop_back();
    script += "    " + files + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
  }
  script +=
      "  esac\n"
      "  if [[ $cur == -* ]]; then\n"
      "    COMPREPLY=($(compgen -W \"" + words + "\" -- \"$cur\"))\n"
      "    return\n"
      "  fi\n"
      "  COMPREPLY=($(compgen -f -- \"$cur\"))\n"
      "}\n"
      "complete -o filenames -F _snipwell snipwell\n";
  return script;
}

std::string zshCompletion() {
  std::string script =
      "#compdef snipwell\n"
      "# zsh completion for snipwell\n"
      "_arguments -s \\\n";
  for (size_t i = 0; i < std::size(kLetters); ++i)
    script += "  '" + std::string(kLetters[i]) + "[" + kLetterWhat[i] + "]' \\\n";
  for (const LongOption& option : longOptions()) {
    script += "  '" + std::string(option.name) + "[" + option.what + "]";
    if (option.argument)
      script += std::string(":") + option.argument + ":" + (takesDirectory(option) ? "_files -/" : "_files");
    script += "' \\\n";
  }
  script += "  '*:log or format file:_files'\n";
  return script;
}
