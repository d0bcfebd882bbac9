// A track as the builder edits it: everything one track section holds, in
// plain fields, with the parts numbered 1 to partCount in driving order (a
// reference, the start part and the cover parts name parts by that number).
// Written as a section of a track database, and read back from one with the
// game's own reader.
#pragma once

#include <cstdint>
#include <string>

#include "track/track.h"

constexpr int DRAFT_MAX_PARTS = MAX_PARTS - 1;  // the end record takes the 40th
constexpr int DRAFT_TEXT_SIZE = 80;             // a free line, without its line end

struct DraftPart {
  char kind;            // 'M', 'A', '<' or '>'
  int16_t lengthOrRef;  // 'M': the straight in mm; the others: the reference part
  char coverFlag;       // 'J' under the cover band, else 'N'
  int16_t radiusClass;  // 1 to 4 (0 is written, the checker names it)
  char turn;            // 'L' or 'R'
  int16_t arcAngle;     // degrees
};

struct TrackDraft {
  char name[DRAFT_TEXT_SIZE];         // free line 1
  char description[DRAFT_TEXT_SIZE];  // free line 2
  int16_t startX, startY, startHeading;
  int16_t partCount;
  DraftPart parts[DRAFT_MAX_PARTS];  // parts[0] is part 1
  int16_t startPart;
  int16_t startLineOffset;
  char coverSide[2];     // 'L' or 'R'
  int16_t coverPart[2];  // 0: no cover edge
  // The closing text: the rest of the section, its lines joined by LF
  // (the last one without it).
  char closingText[4 * DRAFT_TEXT_SIZE];
};

// Whether two drafts hold the same track: every field of the settings and
// of the parts in the list, and the texts up to their NUL (the bytes after
// a text's end, the parts beyond the list and the padding are no part of
// it, and need not be the same).
bool draftsEqual(const TrackDraft& a, const TrackDraft& b);

// A new track: no parts yet, start at (1000, 1000) heading right, no cover
// band, the laps counted 100 mm into part 1.
TrackDraft emptyDraft();

// The section of track digit as a database file holds it: "@Tr5", the free
// lines, the header, one record of three lines per part, the end record,
// the settings and the closing text, every line ended by CR LF, in code
// page 437 as the draft's texts are.
std::string sectionFileText(const TrackDraft& draft, char digit);

// The same text as the loader delivers a section (docs/design.md): the key
// line without '@', every line ended by LF only, for the game's reader.
std::string sectionLoadedText(const TrackDraft& draft, char digit);

// Reads a loaded section with the game's reader into a draft. Parts that
// carry other numbers than 1 to n are numbered anew, and the references are
// carried along. False when the section cannot be read (the program's end
// is caught; its message has been printed).
bool draftFromSection(const char* section, TrackDraft* draft);
