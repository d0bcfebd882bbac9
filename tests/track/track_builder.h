// Filling the part table directly, as the reader would, for geometry tests.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "track/track.h"

struct PartRecord {
  int16_t number;
  char kind;
  int16_t lengthOrRef;
  char coverFlag;
  int16_t radiusClass;
  char turn;
  int16_t arcAngle;
};

// Resets the track, sets part 1's start pose and the records, then the 'E'
// record with the number after the last.
inline void buildTrack(int32_t x, int32_t y, int16_t heading, std::initializer_list<PartRecord> records) {
  resetTrack();
  track.parts[1].startX = x;
  track.parts[1].startY = y;
  track.parts[1].startHeading = heading;
  int16_t index = 1;
  for (const PartRecord& r : records) {
    TrackPart& part = track.parts[index++];
    part.number = r.number;
    part.kind = r.kind;
    part.lengthOrRef = r.lengthOrRef;
    part.coverFlag = r.coverFlag;
    part.radiusClass = r.radiusClass;
    part.turn = r.turn;
    part.arcAngle = r.arcAngle;
  }
  track.parts[index].number = index;
  track.parts[index].kind = 'E';
  track.startPartNumber = 1;
  track.startLineOffset = 100;
  track.coverSide[0] = track.coverSide[1] = 'R';
}

inline void buildOval() {
  buildTrack(1000, 1000, 0, {{1, 'M', 2000, 'N', 4, 'L', 180}, {2, 'M', 2000, 'N', 4, 'L', 180}});
}
