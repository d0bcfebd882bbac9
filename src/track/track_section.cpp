/*
 * Turns a track's digit into a section key, looks that key up, and reads the found section from
 * its key line on.
 */
#include "track/track_section.h"

#include "support/section_lookup.h"
#include "track/read_place.h"
#include "track/section_reader.h"
#include "track/track.h"

namespace {

constexpr int LINES_BEFORE_RECORDS = 3;  // the key line and the two free lines

}  // namespace

void trackSectionKey(char digit, char (&key)[TRACK_KEY_SIZE]) {
  key[0] = 'T';
  key[1] = 'R';
  key[2] = digit;
  key[3] = '\0';
  normaliseKey(key);
}

const char* findTrackSection(TextDatabase database, char digit) {
  char key[TRACK_KEY_SIZE];
  trackSectionKey(digit, key);
  return findSection(database, key);
}

void readTrackSection(const char* section) {
  sectionCursor = section;
  beginReadPlace(section);
  // readTrack starts from the shared cursor, so the cursor must first stand on the header's line.
  for (int i = 0; i < LINES_BEFORE_RECORDS; ++i) sectionCursor = skipLine(sectionCursor);
  readTrack();
}
