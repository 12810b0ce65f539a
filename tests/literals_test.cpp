// Every Japanese literal the cutter compares or writes, checked against the
// encoder so that no byte is mistyped.
#include <gtest/gtest.h>

#include <string>

#include "board/board_texts.h"
#include "capture/mail.h"
#include "capture/telegram.h"
#include "support/sandbox.h"
#include "talk/reform_room.h"

namespace {
struct Literal {
  const char* bytes;
  const char* text;  // UTF-8
};

const Literal kLiterals[] = {
    // capture
    {kUnknownRecipient, "-- 宛先人不明です --\n"},
    {kTelegramSent, "電文"},
    {kTelegramArrived, "-- 電報が届きました --\n"},
    {kTelegramEnd, "-- 以上です --\n"},
    {kSendMailLine, "[メール送信]\n"},
    // board
    {kTerminalSettingsTitle, "<端末環境の設定"},
    // talk
    {kLeaveForNow, "-- 一時退室します --\n"},
    {kLeaveRoom, "** 退室します **\n"},
};

TEST(Literals, AreTheShiftJisOfTheirText) {
  for (const Literal& l : kLiterals) EXPECT_EQ(std::string(l.bytes), sj(l.text)) << l.text;
}
}  // namespace
