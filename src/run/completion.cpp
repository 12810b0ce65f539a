// The completion scripts are written out at build time (completion_main.cpp)
// and installed beside the program.
#include "run/completion.h"

#include <cstring>

#include "run/options.h"
#include "scan/cut_kinds.h"

namespace {
// Builds the bash and zsh completion scripts as text from one walk each over the long option
// table, after the single-letter options, which are listed here by hand. What follows an option is
// chosen from its argument text: a fixed set of words, a directory, or else a file name. Both
// generators share the helpers for that choice, so the two shells offer the same words.
constexpr char kLetters[][3] = {"-d", "-e", "-r", "-h", "-t"};
// Paired with kLetters by index, so both arrays must keep the same order and length; an entry
// holds at most 31 characters.
constexpr char kLetterWhat[][32] = {"delete each log once cut", "logs without escape sequences",
                                       "show the lines that are cut", "notices without colour",
                                       "cut talk rooms too"};

bool takesDirectory(const LongOption& option) { return option.argument && std::strcmp(option.argument, "DIR") == 0; }
bool takesKinds(const LongOption& option) { return option.argument && std::strcmp(option.argument, "KINDS") == 0; }

// The words its first argument is one of: the kinds, or its own choices;
// empty when it is free.
std::string choiceWords(const LongOption& option) {
  if (!takesKinds(option)) return option.choices ? option.choices : "";
  std::string words = cutKindNames(kAllCutKinds);
  // Both scripts want words parted by spaces: "boards,chat" becomes "boards chat".
  for (char& c : words)
    if (c == ',') c = ' ';
  return words;
}

// A second argument that is a directory ("FORMAT DIR").
bool thenDirectory(const LongOption& option) {
  // From "FORMAT DIR" the text after the first space is "DIR"; a plain "DIR" has no space and so
  // no second argument.
  const char* space = option.argument ? std::strchr(option.argument, ' ') : nullptr;
  return space && std::strcmp(space + 1, "DIR") == 0;
}
}  // namespace

std::string bashCompletion() {
  std::string words, byPrevious, bySecondLast;
  for (const char* letter : kLetters) words += std::string(letter) + " ";
  for (const LongOption& option : longOptions()) {
    std::string name = option.name;
    words += name + " ";
    if (!option.argument) continue;
    std::string choices = choiceWords(option);
    // Fixed words go before the directory test, and file names are what is left for an argument of
    // another form.
    if (!choices.empty())
      byPrevious += "    " + name + ") COMPREPLY=($(compgen -W \"" + choices + "\" -- \"$cur\")); return ;;\n";
    else if (takesDirectory(option))
      byPrevious += "    " + name + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
    else
      byPrevious += "    " + name + ") COMPREPLY=($(compgen -f -- \"$cur\")); return ;;\n";
    // Kept apart from byPrevious because here the option stands two words before the cursor, not
    // one.
    if (thenDirectory(option))
      bySecondLast += "    " + name + ") COMPREPLY=($(compgen -d -- \"$cur\")); return ;;\n";
  }
  // Drops the space after the last word.
  words.pop_back();
  // After an option taking "FORMAT DIR" and its format, prev is the format and before is the
  // option, so the second case completes the directory. The guard on COMP_CWORD keeps the index
  // from falling below zero at the first word.
  std::string script =
      "# bash completion for snipwell\n"
      "_snipwell() {\n"
      "  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
      "  local before=\n"
      "  ((COMP_CWORD > 1)) && before=${COMP_WORDS[COMP_CWORD-2]}\n"
      "  case $prev in\n" +
      byPrevious +
      "  esac\n"
      "  case $before in\n" +
      bySecondLast +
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
    if (option.argument) {
      std::string first = option.argument;
      // "FORMAT DIR" is cut to "FORMAT", the label of the first argument; the second gets its own
      // below.
      if (size_t space = first.find(' '); space != std::string::npos) first.resize(space);
      std::string choices = choiceWords(option);
      // Kinds are given as a comma-separated list, which _sequence completes item by item.
      if (takesKinds(option))
        script += ":" + first + ":_sequence compadd - " + choices;
      else if (!choices.empty())
        script += ":" + first + ":(" + choices + ")";
      else
        script += ":" + first + ":" + (takesDirectory(option) ? "_files -/" : "_files");
      if (thenDirectory(option)) script += ":DIR:_files -/";
    }
    // The trailing backslash carries the _arguments command on to the next line; the last line,
    // added after the loop, has none and ends it.
    script += "' \\\n";
  }
  script += "  '*:log or format file:_files'\n";
  return script;
}
