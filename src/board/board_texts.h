// The texts the board capture compares and prints.
#pragma once
#include <cstring>

// <端末環境の設定: the title of the terminal settings screen, which has the
// shape of a board header.
inline constexpr char kTerminalSettingsTitle[] =
    "<\x92\x5b\x96\x96\x8a\xc2\x8b\xab\x82\xcc\x90\xdd\x92\xe8";
inline constexpr int kTerminalSettingsChars = 8;

/// The mail menu line also has a header's shape; 20 bytes tell it apart.
inline constexpr char kMailMenuStart[] = "<s>ave <d>elete <r>e";

inline constexpr char kTypeForHelp[] = "Type [?] for help.\n";
inline constexpr char kScanCompleted[] = "-- SCAN COMPLETED --\n";
inline constexpr char kScanPrompt[] = "(l/TAB) go next  (BS) return  (^D) quit : \n";
/// The responses header; a line holding its first 20 bytes from its 6th
/// byte on counts as one too.
inline constexpr char kResponseLine[] = "\x1b[36m----  Response  ----\n";
inline constexpr int kResponseStartBytes = 20;
inline constexpr char kOpenPrompt[] = "OPEN>";
/// The main menu's prompt as a board scan ends in it; its six bytes end a note.
inline constexpr char kBoardMainPrompt[] = "MAIN>>";
inline constexpr char kNoteWord[] = "Note";
/// The line begins with kNoteWord: ASCII, so comparing bytes decides as
/// jstrncmp over its four characters would, without the character walk.
inline bool beginsWithNoteWord(const char* line) {
  return line[0] == kNoteWord[0] && line[1] == kNoteWord[1] && line[2] == kNoteWord[2] && line[3] == kNoteWord[3];
}
inline constexpr char kBaseNoteMark[] = "[ BASENOTE";
inline constexpr char kBaseNoteStart[] = "[ BASENO";

inline constexpr char kNewNoteNotice[] = "New BaseNote arrived. Now creating...\n";
inline constexpr char kExistingNoteNotice[] = "BaseNote has already exist. Appending\n";
