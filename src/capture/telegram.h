// Telegrams, sent (one line that begins with 電文) and received (a block
// between two notices), cut into telegram.log through sideStream.
#pragma once
#include "scan/pass_context.h"
#include "scan/piece_end.h"

inline constexpr char kTelegramSent[] = "\x93\x64\x95\xb6";  // 電文
// -- 電報が届きました --
inline constexpr char kTelegramArrived[] =
    "-- \x93\x64\x95\xf1\x82\xaa\x93\xcd\x82\xab\x82\xdc\x82\xb5\x82\xbd --\n";
// -- 以上です --
inline constexpr char kTelegramEnd[] = "-- \x88\xc8\x8f\xe3\x82\xc5\x82\xb7 --\n";

/// Records a sent telegram; cleans `line` in place, and leaves it there for
/// the caller's later tests. A line longer than a read goes on in further
/// pieces, which it takes from the log into a buffer of its own: LogEnded
/// when the log ends among them, Failed when a file fails. `wentOn`,
/// when given, tells whether it took any.
PieceEnd sendTelegram(PassContext& pass, char* line, bool* wentOn = nullptr);

/// Cuts a received block after its header line.
PieceEnd cutTelegram(PassContext& pass);
