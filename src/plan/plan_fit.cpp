/*
 * Works out, without opening graphics, which sides of the plate and its marks fall outside the
 * plan viewport in the modes of PLAN_MODES. findPlanFitProblems asks planCutSides about one mode
 * after another and records those with a cut. The track must be laid out first, since the plate
 * limits are read from it.
 */
#include "plan/plan_fit.h"

#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "track/track.h"

const PlanMode PLAN_MODES[PLAN_MODE_COUNT] = {
    {"640x480 (VGA)", VGA_640x480_WIDTH - 1, VGA_640x480_HEIGHT - 1},
    {"640x200 (CGA)", CGA_640x200_WIDTH - 1, CGA_640x200_HEIGHT - 1},
    {"720x348 (Hercules)", HERCULES_720x348_WIDTH - 1, HERCULES_720x348_HEIGHT - 1},
};

namespace {

// Checked before the map's 16-bit cast: a larger value would wrap there and could land inside the
// viewport by chance.
bool fitsInt16(int64_t value) { return value >= INT16_MIN && value <= INT16_MAX; }

// The plan viewport of the mode; the text height plays no part in it.
StripLayout layoutOf(const PlanMode& mode) { return stripLayout(mode.maxX, mode.maxY, 8); }

}  // namespace

int32_t planColumn(const PlanMode& mode, int32_t x) { return planToColumn(mode.maxX, static_cast<int16_t>(x)); }

int32_t planRow(const PlanMode& mode, int32_t y) { return planToRow(mode.maxY, static_cast<int16_t>(y)); }

int32_t lastPlanColumn(const PlanMode& mode) {
  const StripLayout s = layoutOf(mode);
  return s.viewRight - s.viewLeft;
}

int32_t lastPlanRow(const PlanMode& mode) {
  const StripLayout s = layoutOf(mode);
  return s.viewBottom - s.viewTop;
}

unsigned planCutSides(const PlanMode& mode) {
  // 64 bits: a plate at the end of the 32-bit range must not overflow here.
  int64_t left = int64_t{track.plateMinX} - MARK_DISTANCE;
  int64_t right = int64_t{track.plateMaxX} + MARK_DISTANCE;
  int64_t bottom = int64_t{track.plateMinY} - MARK_DISTANCE;
  int64_t top = int64_t{track.plateMaxY} + MARK_DISTANCE;
  unsigned cut = 0;
  // The map is monotonic within 16 bits, so the outermost marks decide.
  if (!fitsInt16(left) || planColumn(mode, static_cast<int32_t>(left)) < 0) cut |= CUT_LEFT;
  if (!fitsInt16(right) || planColumn(mode, static_cast<int32_t>(right)) > lastPlanColumn(mode)) cut |= CUT_RIGHT;
  // Rows grow downward, so a low y gives a high row. At 640x480 the last row is 444: 350 mm maps
  // to 444 and fits, 340 mm maps to 445 and is cut.
  if (!fitsInt16(bottom) || planRow(mode, static_cast<int32_t>(bottom)) > lastPlanRow(mode)) cut |= CUT_BOTTOM;
  if (!fitsInt16(top) || planRow(mode, static_cast<int32_t>(top)) < 0) cut |= CUT_TOP;
  return cut;
}

// With capacity 0 nothing is written to problems, and the call just counts.
int findPlanFitProblems(TrackProblem* problems, int capacity) {
  int count = 0;
  for (int16_t mode = 0; mode < PLAN_MODE_COUNT; ++mode) {
    const unsigned cut = planCutSides(PLAN_MODES[mode]);
    if (cut == 0) continue;
    if (count < capacity) problems[count] = TrackProblem{PROBLEM_DOES_NOT_FIT, 0, mode, cut};
    ++count;
  }
  return count;
}
