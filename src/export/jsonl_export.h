// --export jsonl: DIR/pieces.jsonl, one JSON object a line for every piece
// of the collection, each capture file in the order it was cut, then the
// boards' notes (current, kept and archived versions) and the room files:
//
//   {"kind":"mail","file":"mail.log","piece":1,"date":"1994-05-14T22:08:12",
//    "written":"1994-05-13T23:10:00","handles":["HANAKO"],"lines":["..."]}
//
// kind is telegram (a line of telegram.log: one sent, or one that arrived), chat, topic, mail,
// sentmail, note or room (a whole room file: its visits have no marks
// between them). date is the stamp of the log the piece was cut from;
// written, the host's own date in the piece; notes give board, note and
// version ("current", "kept", "archived", with member for the last), rooms
// give room. Lines are UTF-8 as the site shows them, without their line
// ends; everything is escaped so that a line is valid JSON whatever bytes
// the collection holds.
#pragma once

#include "export/collection.h"
#include "export/export_job.h"

/// Writes pieces.jsonl into the job's building directory. False on failure
/// (recorded in `job`).
bool writeJsonLines(ExportJob& job, const Collection& collection);
