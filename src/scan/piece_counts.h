// What one pass cut, counted as it goes; run control adds up the passes for
// --summary.
#pragma once
#include <cstdint>

#include "scan/cut_kinds.h"

struct PieceCounts {
  int telegrams = 0;  ///< sent ones and arrived blocks
  int chatRooms = 0;
  int topics = 0;
  int mail = 0;
  int sentMail = 0;
  int roomVisits = 0;
  int notesNew = 0;
  int notesAppended = 0;  ///< a kept base note, with what follows it
  int notesChanged = 0;
  int oldNotesArchived = 0;
  int oldNotesKeptBeside = 0;

  PieceCounts& operator+=(const PieceCounts& o) {
    telegrams += o.telegrams;
    chatRooms += o.chatRooms;
    topics += o.topics;
    mail += o.mail;
    sentMail += o.sentMail;
    roomVisits += o.roomVisits;
    notesNew += o.notesNew;
    notesAppended += o.notesAppended;
    notesChanged += o.notesChanged;
    oldNotesArchived += o.oldNotesArchived;
    oldNotesKeptBeside += o.oldNotesKeptBeside;
    return *this;
  }

  /// Leaves only the counts of `kinds`: a pass reads every piece, and
  /// writes those.
  PieceCounts only(uint8_t kinds) const {
    PieceCounts c = *this;
    if (!(kinds & kCutTelegram)) c.telegrams = 0;
    if (!(kinds & kCutChat)) c.chatRooms = 0;
    if (!(kinds & kCutTopics)) c.topics = 0;
    if (!(kinds & kCutMail)) c.mail = 0;
    if (!(kinds & kCutSendMail)) c.sentMail = 0;
    if (!(kinds & kCutTalk)) c.roomVisits = 0;
    if (!(kinds & kCutBoards)) c.notesNew = c.notesAppended = c.notesChanged = c.oldNotesArchived = c.oldNotesKeptBeside = 0;
    return c;
  }
};
