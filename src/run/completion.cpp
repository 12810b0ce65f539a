// The completion scripts are written out at build time (completion_main.cpp)
// and installed beside the program.
#include "run/completion.h"

#include <cstring>

#include "run/options.h"
#include "scan/cut_kinds.h"

namespace {
constexpr char kLetters[][3] = {"-d", "-e", "-r", "-h", "-t"};
constexpr const char* kLetterWhat[] = {"delete each log once cut", "logs without escape sequences",
                                       "show the lines that are cut", "notices without colour",
                                       "cut talk rooms too"};

bool takesDirectory(const LongOption& option) { return option.argument && std::strcmp(option.argument, "DIR") == 0; }
bool takesKinds(const LongOption& option) { return option.argument && std::strcmp(option.argument, "KINDS") == 0; }

// "telegram chat ..." for a word list.
std::string kindWords(const char* separator) {
  std::string words = cutKindNames(kAllCutKinds);
  for (char& c : words)
    if (c == ',') c = *separator;
  return words;
}
}  // namespace

std::string bashCompletion() {
  std::string words, dirs, files, kinds;
  for (const char* letter : kLetters) words += std::string(letter) + " ";
  for (const LongOption& option : longOptions()) {
    words += std::string(option.name) + " ";
    if (option.argument)
      (takesDirectory(option) ? dirs : takesKinds(option) ? kinds : files) += std::string(option.name) + "|";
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
  if (!kinds.empty()) {
    kinds.pop_back();
    script += "    " + kinds + ") COMPREPLY=($(compgen -W \"" + kindWords(" ") + "\" -- \"$cur\")); return ;;\n";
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
    if (option.argument && takesKinds(option))
      script += std::string(":") + option.argument + ":_sequence compadd - " + kindWords(" ");
    else if (option.argument)
      script += std::string(":") + option.argument + ":" + (takesDirectory(option) ? "_files -/" : "_files");
    script += "' \\\n";
  }
  script += "  '*:log or format file:_files'\n";
  return script;
}
