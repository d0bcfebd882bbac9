// The phases of one run, from the introduction to the closing notice.
#pragma once

#include "session/net_play.h"

// argc and argv without the front end's options. Returns the exit status.
int runProgram(int argc, char** argv);

// Called when the race loop has ended, before the graphics close (the
// front end writes its screenshot there).
void setBeforeGraphicsClose(void (*hook)());

// The track database to race instead of the shipped one (nullptr: the
// shipped TAVO.GB1 beside the program or where it is installed).
void setDatabasePath(const char* path);
// A race over the network (tavo --host, --join): connected when the run begins.
void setNetPlay(const NetPlaySettings& settings);

// The run is the track builder's (tavo --edit): digit '1' to '9', or 0 for
// the first track the user's database does not have.
void setTrackEditing(char digit, const char* piecesPath);

// The texts of the text screen, as code page 437 bytes.
extern const char* const INTRODUCTION_TEXT;
extern const char* const CLOSING_NOTICE_TEXT;
