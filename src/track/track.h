// The one loaded track: the part table read from the track section, the
// settings read after it, and what the geometry derives from both.
#pragma once

#include <cstdint>

constexpr int MAX_PARTS = 40;         // records a section may hold, 'E' included
constexpr int32_t TRACK_WIDTH = 157;  // roadway width, mm
constexpr int32_t LANE_OFFSET = 39;   // each lane's distance from the centre line, mm

struct PlanPoint {
  int32_t x;  // mm, to the right
  int32_t y;  // mm, upward
};

struct PlanSegment {
  PlanPoint from;
  PlanPoint to;
};

struct TrackPart {
  int16_t number;
  char kind;  // 'M', 'A', '<', '>' or 'E'
  int16_t lengthOrRef;
  char coverFlag;       // 'J': under the cover band
  int16_t radiusClass;  // the digit read minus '0'
  char turn;            // 'R' right, anything else left
  int16_t arcAngle;     // degrees
  int32_t startX;
  int32_t startY;
  int16_t startHeading;  // degrees, never reduced to 0..359
  int32_t straightLength;
  int32_t arcCentreX;
  int32_t arcCentreY;
  int32_t radius[3];     // [0] right lane, [1] centre line, [2] left lane
  int32_t arcLimit[2];   // per lane, learned by the computer driver
  int32_t exitLimit[2];  // per lane, learned by the computer driver
};

struct Track {
  // Entry 0 is the spare the computer driver may write into; entry 41 only
  // receives the end pose of entry 40.
  TrackPart parts[MAX_PARTS + 2];
  int16_t startPartNumber;
  int16_t startLineOffset;
  char coverSide[2];
  int16_t coverPartNumber[2];

  int16_t startPartIndex;  // initially 1
  PlanPoint startLineA;
  PlanPoint startLineB;
  PlanSegment coverEdge[2];  // initially (0, 1) to (9, 0)
  int32_t plateMinX, plateMinY, plateMaxX, plateMaxY;
  int32_t totalLength;
  int16_t leftArcDegrees[5];  // per radius class 0..4
  int16_t rightArcDegrees[5];
};

extern Track track;

// Position of the next unread character of the chosen section's text.
extern const char* sectionCursor;

// Puts the track back to its state at program start (tests and the checker
// read several tracks in one process).
void resetTrack();
