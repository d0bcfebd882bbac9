// tavo --edit [N]: the track builder in the graphics window, opened on
// track N of the user's own database (or of the shipped one, or a new
// track), saving into the user's own database and racing the saved track
// from the builder, back to the builder when the race is left.
#pragma once

#include <string>

// The user's own database: path when given (--database), else tracks.gb1
// in the user's data folder; "" when no folder is known.
std::string userTracksPath(const char* path);

// digit '1' to '9' opens that track (the user's own, else the shipped one
// to begin with, else a new one); 0 begins a new track on the first key the
// user's database does not have yet. The piece catalogue is --pieces FILE
// or the shipped pieces.txt (beside the program, or the installed one).
// beforeClose (may be nullptr) runs before the graphics close. Returns the
// exit status.
struct TrackEditingRun {
  char digit;
  const char* databasePath;  // --database, or nullptr
  const char* piecesPath;    // --pieces, or nullptr for the shipped pieces.txt
};
int runTrackEditing(int argc, char** argv, const TrackEditingRun& run, void (*beforeClose)());
