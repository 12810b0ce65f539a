// One talk-room visit, read from the log and appended, reformatted, to the
// room's file: the talk lines without their colour escape, the bracket
// lines cleaned of backspaces, and nothing else. Telegrams met during the
// visit go to telegram.log.
#pragma once
#include "scan/pass_context.h"
#include "scan/piece_end.h"

// The lines that end a visit, each compared as a whole line.
inline constexpr char kLeaveForNow[] = "-- \x88\xea\x8e\x9e\x91\xde\x8e\xba\x82\xb5\x82\xdc\x82\xb7 --\n";  // -- 一時退室します --
inline constexpr char kLeaveRoom[] = "** \x91\xde\x8e\xba\x82\xb5\x82\xdc\x82\xb7 **\n";  // ** 退室します **

/// Reads the visit that follows the room line from logStream into
/// `roomFile` (in the start directory): Done at its leave line, wherever
/// it stands. A room file
/// that cannot be opened or written ends the run with code 6.
PieceEnd reformRoom(PassContext& pass, const char* roomFile);
