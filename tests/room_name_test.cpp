// Room lines as names: the room file each form of room line leads to, the
// lines that open no visit, and the talk commands a room file leaves out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/sandbox.h"
#include "talk/room_name.h"
#include "talk/talk_command.h"

namespace {
TEST(RoomName, ComesFromTheRoomIdOfEachForm) {
  struct Row {
    std::string line;
    std::string name;
  } rows[] = {
      // form 1: columns 6 to 9, cut before "]"
      {"[Room 12] hello\n", "room12.log"},
      {"[Room 5] x\n", "room5.log"},
      {"[Room ABCD]\n", "roomABCD.log"},
      {"[Room 123456]\n", "room1234.log"},
      {"[RoomX12]\n", "room12.log"},
      {"[Room ]12\n", "room.log"},
      {"[Room 1\n", "room1.log"},
      {"[Room 12", "room12.log"},
      {"[Room\n", "room.log"},
      {"[Room", "room.log"},
      {"[Room " + sj("会議") + "]\n", "room" + sj("会議") + ".log"},
      {"[Room A" + sj("会議") + "]\n", "roomA" + sj("会") + "_.log"},
      {"[Room \xff\x82]\n", "room\xff_.log"},
      {"[Room ../]\n", "room.._.log"},
      {"[Room ../x\n", "room.._x.log"},
      // form 2: from column 8 to the next blank, at most five bytes
      {"-- Room 7 came in\n", "room7.log"},
      {"-- Room 12345 x\n", "room12345.log"},
      {"-- Room 123456 x\n", "room12345.log"},
      {"-- Room 7\n", "room7.log"},
      {"-- Room 7", "room7.log"},
      {"-- Room \n", "room.log"},
      {"-- Room  7\n", "room.log"},
      {"-- Room 1234" + sj("会") + " x\n", "room1234_.log"},
      {"-- Room ../x y\n", "room.._x.log"},
      {"-- Room a/b/c\n", "rooma_b_c.log"},
      {"-- Room \x82/x\n", "room\x82_x.log"},
      // form 3: column 7, then up to three digits
      {"-- Room12 hi\n", "Room12.log"},
      {"-- Room12345\n", "Room1234.log"},
      {"-- RoomA1B\n", "RoomA1.log"},
      {"-- Room1\n", "Room1.log"},
      {"-- Room/../\n", "Room_.log"},
      {"-- Room\n", "Room.log"},
      {"-- Room", "Room.log"},
      {"-- Room" + sj("会") + "\n", "Room_.log"},
      {"-- Room\xff" "12\n", "Room\xff" "12.log"},
  };
  for (const Row& row : rows) {
    // The name must stay inside its 14 bytes.
    char name[kRoomNameSize + 8];
    std::memset(name, '#', sizeof name);
    roomFileName(row.line.c_str(), name);
    EXPECT_EQ(std::string(name), row.name) << row.line;
    EXPECT_EQ(std::string(name + kRoomNameSize, 8), std::string(8, '#')) << row.line;
  }
}

TEST(RoomName, ABracketLineEndingInAStarOpensNoVisit) {
  struct Row {
    const char* line;
    bool declined;
  } rows[] = {
      {"[Room 12] full*\n", true},
      {"[Room 12]*\n", true},
      {"[Room 12]*x", true},  // without a line end the byte before the last counts
      {"[Room 12]*", false},
      {"[Room 12] * open\n", false},
      {"[Room", false},
      {"-- Room 12 *\n", false},
  };
  for (const Row& row : rows) EXPECT_EQ(declinesRoomLine(row.line), row.declined) << row.line;
}

TEST(TalkCommand, EndsTheLineBeforeItsLineEnd) {
  const char* const commands[] = {"/W",   "/Q",   "/U",   "/H",   "/R",    "/T",   "/RA",
                                  "/REP", "/REF", "/ASS", "/DIS", "/RES",  "/CAN", "/R00",
                                  "/R99", "/LOCK", "/OPEN", "/CLOSE", "/w", "/Close", "/r12", "/rEf"};
  for (const char* command : commands) {
    std::string bare = std::string("[KENJI] ") + command;
    EXPECT_TRUE(endsInTalkCommand((bare + "\n").c_str())) << bare;
    EXPECT_TRUE(endsInTalkCommand(bare.c_str())) << bare;
    EXPECT_TRUE(endsInTalkCommand(command)) << command;
  }
  const char* const talk[] = {"[KENJI] /R7x\n", "[KENJI] /Rx7\n", "[KENJI] /R1\n",  "[KENJI] /R0O\n",
                              "[KENJI] /W \n",  "[KENJI] W\n",    "[KENJI] /WW\n",  "[KENJI] /CLOS\n",
                              "[KENJI] /REPLY\n", "[KENJI] /X\n", "/\n",            "W\n",
                              "\n",             ""};
  for (const char* line : talk) EXPECT_FALSE(endsInTalkCommand(line)) << line;
  // Any "/" counts, not only one after a blank.
  EXPECT_TRUE(endsInTalkCommand("[KENJI] see http://host/w\n"));
}
}  // namespace
