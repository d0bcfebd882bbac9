// What the game tells about the track it races where the original showed
// nothing: a key that more than one section carries, the line and part of a
// reading or a layout that failed (beside the original's short message),
// and the problems the track checker would find in a track that races all
// the same. Each note goes into the window's title at once and onto
// standard error when the program ends.
#pragma once

#include "support/text_database.h"

// Notes how many sections carry key, when more than one.
void noteSectionChoice(TextDatabase database, const char* key);

// From here on a reading or a layout that ends the program is told with its
// place (a clean-up that says nothing after a complete layout).
void watchTrackReading();

// After the layout: the checker's problems of the track.
void noteTrackProblems();
