// Where the reading and the layout of a track section stand, kept as they
// go, so that a failure (which ends the program with the original's short
// message) and every problem found later can be told with the section, the
// line and the part.
#pragma once

#include <cstdint>

#include "track/track.h"

enum ReadPhase : int16_t {
  READ_NOT_BEGUN,
  READ_HEADER,
  READ_PARTS,
  READ_SETTINGS,
  READ_DONE,
  LAYING_OUT,
  LAID_OUT,
};

struct ReadPlace {
  const char* section;  // the section's text, from its key line
  ReadPhase phase;
  int16_t record;  // table index of the record being read or laid out
  // Where each record's text begins (empty lines before it included).
  const char* recordStart[MAX_PARTS + 2];
};

extern ReadPlace readPlace;

// Forgets the last reading; the section's text begins at section.
void beginReadPlace(const char* section);

// The line of the section at text (1 = the key line), empty lines skipped
// forward, as the reader skips them.
int sectionLineAt(const char* section, const char* text);
// The line of the record at table index, 0 when it was never read.
int recordLine(int16_t index);
// The line of the last record that carries number, 0 when none does.
int partLine(int16_t number);

// The section's key ("Tr5"), at most size - 1 characters.
void sectionKeyOf(const char* section, char* key, int size);

// When the part list has no end record: the records after the last part
// were the settings and the closing text, read as parts (a record of an
// unknown kind, or the reading failed inside the records). Returns the
// table index of the last part before them, 0 when that is not the case.
int16_t missingEndAfter();
