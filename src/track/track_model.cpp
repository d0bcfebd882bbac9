#include "track/track.h"

namespace {

// The state at program start: everything zero except the start part index
// and the two cover edges, whose short placeholder segments the drawing
// pulls out of sight when no part sets them.
constexpr Track initialTrack() {
  Track initial{};
  initial.startPartIndex = 1;
  for (PlanSegment& edge : initial.coverEdge) edge = PlanSegment{{0, 1}, {9, 0}};
  return initial;
}

}  // namespace

Track track = initialTrack();
const char* sectionCursor = nullptr;

void resetTrack() { track = initialTrack(); }
