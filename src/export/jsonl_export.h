// --export jsonl: DIR/pieces.jsonl, one JSON object a line for every piece
// of the collection, each capture file in the order it was cut, then the
// boards' notes (current, kept and archived versions) and the room files:
//
//   {"kind":"mail","file":"mail.log","piece":1,"date":"1994-05-14T22:08:12","run":3,
//    "written":"1994-05-13T23:10:00","handles":["HANAKO"],"lines":["..."]}
//
// kind is telegram, chat, topic, mail, sentmail, note or room. Where the
// piece index marks the pieces, a telegram is one sent or one block that
// arrived, and a room is one visit; in what it does not cover a telegram is
// a line of telegram.log and a room the whole file (before the first mark:
// the file keeps no marks between visits). date is the stamp of the log the
// piece was cut from (for a visit, its mark's); run, the run that cut it,
// as the index numbers runs, when it marks the piece; to, subject and note
// (the note file it was sent from), of a sent mail when the index knows
// them; written, the host's own date in the piece; notes give board, note
// and version ("current", "kept", "archived", with member for the last),
// rooms give room. Lines are UTF-8 as the site shows them, without their
// line ends; everything is escaped so that a line is valid JSON whatever
// bytes the collection holds.
#pragma once

#include "export/collection.h"
#include "export/export_job.h"

/// Writes pieces.jsonl into the job's building directory. False on failure
/// (recorded in `job`).
bool writeJsonLines(ExportJob& job, const Collection& collection);
