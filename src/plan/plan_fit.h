// Whether the plan shows a laid-out track whole in each graphics mode the
// program opens: the plate and its 1 m marks against the plan viewport, with
// the plan's own map (plan/plan_coords.h), viewport (plan/text_strip.h) and
// mode sizes (plan/graphics.h). A check the program itself never makes; used
// by tavo-check and by the tests of the shipped tracks.
#pragma once

#include <cstdint>

#include "track/track_check.h"

// A graphics mode by its largest column and row, as the plan maps onto it.
struct PlanMode {
  const char* name;
  int32_t maxX;
  int32_t maxY;
};
constexpr int PLAN_MODE_COUNT = 3;
extern const PlanMode PLAN_MODES[PLAN_MODE_COUNT];

// The pixel the plan map gives for a plan coordinate (16-bit on purpose:
// only the low 16 bits of a coordinate reach the map), relative to the plan
// viewport's corner, and the last column and row inside that viewport.
int32_t planColumn(const PlanMode& mode, int32_t x);
int32_t planRow(const PlanMode& mode, int32_t y);
int32_t lastPlanColumn(const PlanMode& mode);
int32_t lastPlanRow(const PlanMode& mode);

// Plate sides whose edge or 1 m marks fall outside the plan viewport.
constexpr unsigned CUT_LEFT = 1, CUT_RIGHT = 2, CUT_BOTTOM = 4, CUT_TOP = 8;
unsigned planCutSides(const PlanMode& mode);

// Fills up to capacity PROBLEM_DOES_NOT_FIT problems, one for each mode
// that cuts the plan off (detail: the index into PLAN_MODES); returns how
// many were found (also beyond capacity).
int findPlanFitProblems(TrackProblem* problems, int capacity);
