// Mail received (into mail.log) and sent (cleaned, into sendmail.log).
#pragma once
#include <string_view>

#include "scan/pass_context.h"
#include "scan/piece_end.h"

// [メール送信]
inline constexpr char kSendMailLine[] = "[\x83\x81\x81\x5b\x83\x8b\x91\x97\x90\x4d]\n";
// -- 宛先人不明です --
inline constexpr char kUnknownRecipient[] =
    "-- \x88\xb6\x90\xe6\x90\x6c\x95\x73\x96\xbe\x82\xc5\x82\xb7 --\n";

/// Entered with the "Sender : " line in currentLine.
PieceEnd cutMail(PassContext& pass);

/// Entered with the "[メール送信]" line in currentLine. Returns with the line
/// that ended the mail, cleaned, in currentLine, where a board note that the
/// mail was begun in takes it as its own next line. `fromNote`: that note's
/// file, as the piece index names it (empty for a mail begun elsewhere).
PieceEnd cutSendMail(PassContext& pass, std::string_view fromNote);
inline PieceEnd cutSendMail(PassContext& pass) { return cutSendMail(pass, {}); }
