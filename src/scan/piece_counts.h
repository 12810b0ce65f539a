// What one pass cut, counted as it goes; run control adds up the passes for
// --summary.
#pragma once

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
};
