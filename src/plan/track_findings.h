// What is wrong with a track, in words, with the section's line and the
// part: the one table of the messages that the track checker prints, that
// the game tells beside its own short messages, and that the builder shows
// live. Reads the global track and the reading's place (track/read_place.h).
#pragma once

#include <cstdarg>

enum CheckMessage {
  MSG_NO_SECTION,
  MSG_SECTION_TWICE,
  MSG_READ_HEADER,
  MSG_READ_RECORD,
  MSG_READ_SETTINGS,
  MSG_NO_END_AFTER,
  MSG_CANNOT_LAY_OUT,
  MSG_NO_END_RECORD,
  MSG_START_PART_MISSING,
  MSG_START_LINE_OFF_STRAIGHT,
  MSG_CLASS_ZERO,
  MSG_COVER_PART_MISSING,
  MSG_DOES_NOT_FIT,
  MSG_DOES_NOT_CLOSE,
  MSG_RUNS_INTO_ITSELF,
  MSG_PARTS_TOUCH,
  MSG_CLOSING_STRAIGHT,
  CHECK_MESSAGE_COUNT
};

// The printf formats, in the order of the enumeration (docs/tracks.md lists
// them all).
extern const char* const CHECK_MESSAGES[CHECK_MESSAGE_COUNT];

constexpr int FINDING_SIZE = 200;
struct TrackFinding {
  char text[FINDING_SIZE];
};

// One message (a CheckMessage) with its values. An int, not the enum: the
// last named parameter before the values must not be one that is promoted.
void formatCheckMessage(TrackFinding* finding, int message, ...);

// The reading or the layout that ended the program, told with its line and
// part; false when both were complete.
bool describeTrackFailure(TrackFinding* finding);

// Every problem of the laid-out track: those of track/track_check.h, the
// plan's fit in every mode and the roadways that touch, in this order.
// Fills up to capacity and returns how many there are.
int collectTrackFindings(TrackFinding* findings, int capacity);

// The straight whose new length closes the track, as advice; false when
// none does or the track closes.
bool describeClosingStraight(TrackFinding* finding);
