// The builder's screen: the plan of the draft at the race's scale, redrawn
// after every key, with the part under the cursor marked, the open end and
// its gap, the checker's figures and problems, and the keys. Drawn through
// the plan's graphics door in the open graphics mode; keys come from getch.
#pragma once

#include "builder/piece_catalogue.h"
#include "builder/track_edit.h"

enum BuilderExit {
  BUILDER_LEAVE,  // Esc, or the end of input
  BUILDER_RACE,   // the draft was saved and is to be raced
};

struct BuilderPlace {
  char digit;            // the track's key is "Tr" and this digit
  const char* savePath;  // the user's own database
  // The piece catalogue of piece mode, nullptr when none could be read
  // (piecesError says why).
  const PieceCatalogue* pieces;
  const char* piecesError;
};

// Runs the builder on state until the player leaves or races. The state
// stays where the caller keeps it, so that the builder comes back to it
// after a race. A draft with unsaved changes is saved when the input ends.
BuilderExit runBuilder(EditState* state, const BuilderPlace& place);

// Saves the draft of the builder that runs, when it has unsaved changes: a
// clean-up of the program's end (a signal, a lost display), so that what
// the player made is kept whatever ends the program.
void keepUnsavedDraft();
