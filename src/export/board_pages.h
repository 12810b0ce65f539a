// The boards' pages: one per board listing its notes (number, title line,
// size, where older versions are kept) and one per note with its text and
// the text of each kept copy. Archived old texts are named, not shown: they
// are packed.
#pragma once
#include "export/collection.h"
#include "export/site.h"

/// Gives each note of `collection` its latest record among the note records
/// `notes` holds (a note has one for each time it was written to).
void markNotes(const PieceIndex& notes, Collection& collection);

/// False on failure (recorded in `site`).
bool exportBoards(Site& site, Collection& collection);
