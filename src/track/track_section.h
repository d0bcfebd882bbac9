// Where the game finds a track in its database (support/text_database.h):
// the section whose key is "TR" and the track's digit, the key normalised as
// every key is ("Tr1"). The game, the track checker and the tests all find
// and read a track this way.
#pragma once

#include "support/text_database.h"

// Room for a track's section key and its NUL.
constexpr int TRACK_KEY_SIZE = 4;

// The key of the section of track digit ('1' to '9'), normalised ("Tr1").
void trackSectionKey(char digit, char (&key)[TRACK_KEY_SIZE]);

// The section of track digit in database (its text begins at the key line),
// or nullptr.
const char* findTrackSection(TextDatabase database, char digit);

// Reads the whole track of a section: the key line and the two free lines
// after it (the track's name and description) are passed over, then the
// header, the parts and the settings (readTrack). Afterwards sectionCursor
// stands at the section's closing text. Ends the program as readTrack does
// on a faulty section.
void readTrackSection(const char* section);
