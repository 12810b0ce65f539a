// The kinds of pieces a run cuts: all of them, or those --only names. The
// ledger records them for each log, so that a later run cuts the rest.
#pragma once
#include <cstdint>
#include <string>

enum CutKind : uint8_t {
  kCutTelegram = 1,   ///< telegram.log, and the stamp that heads each log there
  kCutChat = 2,       ///< chat.log
  kCutTopics = 4,     ///< topics.log
  kCutMail = 8,       ///< mail.log
  kCutSendMail = 16,  ///< sendmail.log
  kCutBoards = 32,    ///< the board directories and their archives
  kCutTalk = 64,      ///< the room files of -t
};
constexpr uint8_t kAllCutKinds = 127;

/// Reads a comma list of kind names ("boards,chat"); false, with the word
/// that is none in `wrong`, when a name is unknown or the list is empty.
bool parseCutKinds(const char* list, uint8_t& kinds, std::string& wrong);

/// The names of `kinds`, comma-separated, in the order of CutKind.
std::string cutKindNames(uint8_t kinds);

/// Every name, comma-separated, for messages.
const char* allCutKindNames();
