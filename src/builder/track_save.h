// Saving a draft as one section of the user's own track database: the
// file's other sections and its text before the first section stay as they
// are, the section of the track's key is replaced (or added at the end),
// and the file is written whole or not at all (support/replacing_file.h).
#pragma once

#include <string>

#include "builder/track_draft.h"

// The bytes of a database file with the draft as the section of digit: the
// first section whose key is the track's key (normalised, as the game finds
// it) gives way to it; without one it is added at the end.
std::string databaseWithDraft(const std::string& file, const TrackDraft& draft, char digit);

// Reads the file at path (missing: a new file), puts the draft in and
// writes it back. False with the reason in error.
bool saveDraft(const char* path, const TrackDraft& draft, char digit, std::string& error);
