// Topics end to end: the text after "Subject: " up to the news prompt or an
// attribute escape, and the end of the log inside a topic.
#include <gtest/gtest.h>

#include <string>

#include "capture_cases.h"

namespace {
const std::string kTopic = screenOf("{35}** Found Topic **\n{0}");
const std::string kHead = "Number : 12\nSubject: rain\n";

TEST(CutTopic, KeepsTheTextUpToItsEnd) {
  const Cut cuts[] = {
      {"ends at the prompt, which is not written", logOf(kHead + "text 1\ntext 2\nNEWS> \n"), {},
       {{"topics.log", fileOf("{stamp}\ntext 1\ntext 2\n")}}, kTopic},
      {"-r echoes each written line", logOf(kHead + "text 1\ntext 2\nNEWS>\n"), {"-r"},
       {{"topics.log", fileOf("{stamp}\ntext 1\ntext 2\n")}}, kTopic + "text 1\ntext 2\n"},
      {"-h", logOf(kHead + "t\nNEWS>\n"), {"-h"}, {{"topics.log", fileOf("{stamp}\nt\n")}},
       "** Found Topic **\n"},
      // The rest of the escape line is lost; the pass reads on after it.
      {"ends at an escape with m, written as one empty line",
       logOf(kHead + "text\n\x1b[mNEWS> rest\n電文X\n"), {"-r"},
       {{"topics.log", fileOf("{stamp}\ntext\n\n")}, {"telegram.log", fileOf("{stamp}\nTelegram send toX\n")}},
       kTopic + "text\n" + screenOf("{33}-- Sending Telegram --\n{0}")},
      {"any byte between the escape and m", logOf(kHead + "text\n\x1bxm\n"), {},
       {{"topics.log", fileOf("{stamp}\ntext\n\n")}}, kTopic},
      {"another escape is text", logOf(kHead + "\x1b[33mcolour\nNEWS>\n"), {},
       {{"topics.log", fileOf("{stamp}\n\x1b[33mcolour\n")}}, kTopic},
      {"at once the prompt: a lone stamp", logOf(kHead + "NEWS>\n"), {}, {{"topics.log", fileOf("{stamp}\n")}},
       kTopic},
      {"telegram lines are text", logOf(kHead + "電文X\n-- 電報が届きました --\n[a]\nNEWS>\n"), {},
       {{"topics.log", fileOf("{stamp}\n電文X\n-- 電報が届きました --\n[a]\n")}}, kTopic},
      {"lines are not cleaned", logOf(kHead + "ab\bc\td\nNEWS>\n"), {},
       {{"topics.log", fileOf("{stamp}\nab\bc\td\n")}}, kTopic},
      {"two topics, two stamps", logOf(kHead + "a\nNEWS>\n" + kHead + "b\nNEWS>\n"), {},
       {{"topics.log", fileOf("{stamp}\na\n{stamp}\nb\n")}}, kTopic + kTopic},
      {"the prompt needs only its five bytes", logOf(kHead + "a\nNEWS\nNEWS>>\n"), {},
       {{"topics.log", fileOf("{stamp}\na\nNEWS\n")}}, kTopic},
  };
  for (const Cut& c : cuts) expectCut(c);
}

TEST(CutTopic, TheLogEndingInsideATopicKeepsItsText) {
  const Cut cuts[] = {
      {"after some text", logOf(kHead + "a\nb\n"), {"-d"}, {{"topics.log", fileOf("{stamp}\na\nb\n")}}, kTopic},
      {"right after the subject", logOf(kHead), {"-d"}, {{"topics.log", fileOf("{stamp}\n")}}, kTopic},
      {"a last line without its line end", logOf(kHead + "a\nNEWS"), {}, {{"topics.log", fileOf("{stamp}\na\nNEWS")}},
       kTopic},
      // A lone ESC has no third byte, whatever the line before it left in
      // the buffer.
      {"a lone escape at the very end is text", logOf(kHead + "abm\n\x1b"), {},
       {{"topics.log", fileOf("{stamp}\nabm\n\x1b")}}, kTopic},
  };
  for (const Cut& c : cuts) expectCut(c);
}
}  // namespace
