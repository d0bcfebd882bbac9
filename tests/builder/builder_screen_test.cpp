// The builder's screen as the player sees it: the part under the cursor in
// its colour on the roadway, the open end's line back to part 1, and the
// panel's words above the plan.
#include "builder/builder_screen.h"

#include <gtest/gtest.h>

#include "plan/display_info.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "raster/screen.h"
#include "support/key_input.h"

namespace {

// The screen pixel of a plan point, in the plan's viewport.
int planPixel(int32_t x, int32_t y) {
  const StripLayout s = stripLayout(displayInfo.maxX, displayInfo.maxY, 8);
  return screenPixel(s.viewLeft + planToScreenX(static_cast<int16_t>(x)),
                     s.viewTop + planToScreenY(static_cast<int16_t>(y)));
}

TEST(BuilderScreen, MarksThePartUnderTheCursorAndTheOpenEnd) {
  screenUseHeadless(true);
  initAngleTable();
  setupGraphics('V');
  // Half of track 1's oval: the cursor on part 1, the track open.
  EditState state = startEditing(emptyDraft());
  state = applyEdit(state, addEdit(DraftPart{'M', 2000, 'N', 4, 'L', 180}));
  const BuilderPlace place{'1', "never-written.gb1", nullptr, "no catalogue"};
  // The builder draws once, then finds the input ended and leaves.
  keyQueueClose();
  EXPECT_EQ(runBuilder(&state, place), BUILDER_LEAVE);
  // Along part 1's straight, its centre line is in the cursor's colour.
  EXPECT_EQ(planPixel(2000, 1000), 14);
  EXPECT_EQ(planPixel(1500, 1000), 14);
  // The red line from the end (3000, 2220) back to part 1's start.
  EXPECT_EQ(planPixel(2000, 1610), 12);
  // Beside the roadway, the plate.
  EXPECT_EQ(planPixel(2000, 1300), 2);
  // The panel's white words on the top rows.
  int white = 0;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 200; ++x) white += screenPixel(x, y) == 15 ? 1 : 0;
  }
  EXPECT_GT(white, 100);
  closegraph();
}

}  // namespace
