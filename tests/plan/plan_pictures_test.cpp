// The plans of the shipped tracks against reviewed pictures in every mode,
// and checks that every mode draws a sound plan. TAVO_UPDATE_GOLDEN=1
// rewrites the reviewed pictures (look at each one before committing);
// TAVO_PLAN_PICTURES=<dir> writes every track in every mode there in the
// monitor's 4:3 shape.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "golden.h"
#include "plan/display_info.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/track_drawing.h"
#include "plan_picture.h"
#include "raster/screen.h"
#include "track/track.h"

namespace {

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

struct PlanMode {
  char letter;       // the adapter letter of the command line
  const char* name;  // in the picture's file name
};

const PlanMode PLAN_MODES[] = {{'v', "vga"}, {'c', "cga"}, {'h', "hercules"}};

std::string reviewedPicture(char digit, const PlanMode& mode) {
  return goldenPath("plan", std::string("plan-tr") + digit + "-" + mode.name + ".png");
}

class ShippedTrack : public ::testing::TestWithParam<char> {
 protected:
  void SetUp() override { ASSERT_TRUE(loadShippedTrack(GetParam())) << "the database has no section Tr" << GetParam(); }
  void TearDown() override { closegraph(); }
};

TEST_P(ShippedTrack, PlanMatchesTheReviewedPictureInEveryMode) {
  const char digit = GetParam();
  for (const PlanMode& mode : PLAN_MODES) {
    SCOPED_TRACE(testing::Message() << "mode " << mode.name);
    drawLoadedPlan(mode.letter);
    const std::string path = reviewedPicture(digit, mode);
    std::string error;
    if (goldenRewriteRequested()) {
      EXPECT_TRUE(screenSavePicture(path.c_str(), PictureShape::Pixels, error)) << error;
      closegraph();
      continue;
    }
    IndexPicture expected;
    ASSERT_TRUE(readIndexPicture(path, expected, error))
        << error << " (TAVO_UPDATE_GOLDEN=1 writes it; review it before committing)";
    const IndexPicture drawn = currentScreen();
    ASSERT_EQ(drawn.width, expected.width);
    ASSERT_EQ(drawn.height, expected.height);
    int differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) {
        const size_t i = static_cast<size_t>(y) * drawn.width + x;
        if (drawn.indices[i] == expected.indices[i]) continue;
        if (differing++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(differing, 0) << "first difference at " << firstX << "," << firstY;
    closegraph();
  }
}

// Pixels of colour within the screen rectangle (inclusive, any corner order).
int count(int x1, int y1, int x2, int y2, int colour) {
  int n = 0;
  for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
    for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x) n += screenPixel(x, y) == colour;
  return n;
}

TEST_P(ShippedTrack, EveryModeDrawsASoundPlan) {
  const char digit = GetParam();
  for (char letter : {'v', 'c', 'h'}) {
    SCOPED_TRACE(testing::Message() << "mode " << letter);
    drawLoadedPlan(letter);
    const int plate = displayInfo.monoRule ? displayInfo.colourCount - 1 : 2;
    // The plate on the screen (the plan viewport's corner is column 1, row 5),
    // cut to the viewport.
    const int left = std::max(1, planToScreenX(static_cast<int16_t>(track.plateMinX)) + 1);
    const int right = std::min<int>(displayInfo.maxX - 1, planToScreenX(static_cast<int16_t>(track.plateMaxX)) + 1);
    const int top = std::max(5, planToScreenY(static_cast<int16_t>(track.plateMaxY)) + 5);
    const int bottom = std::min<int>(displayInfo.maxY - (displayInfo.maxY >> 4) - 1,
                                     planToScreenY(static_cast<int16_t>(track.plateMinY)) + 5);
    const int area = (right - left + 1) * (bottom - top + 1);
    ASSERT_GT(area, 0);
    const int green = count(left, top, right, bottom, plate);
    const int road = count(left, top, right, bottom, 0);
    // A fill that leaks turns the plate black; a fill that is missing leaves
    // the road as outlines only.
    EXPECT_GT(green, area / 5) << "plate " << green << " of " << area;
    EXPECT_GT(road, area / 20) << "road " << road << " of " << area;
    if (!displayInfo.monoRule) {
      EXPECT_GT(count(0, 0, displayInfo.maxX, displayInfo.maxY, START_LINE_COLOUR), 0) << "no start line";
      EXPECT_GT(count(0, 0, displayInfo.maxX, displayInfo.maxY, MARK_COLOUR), 0) << "no border marks";
      // Nothing but the plate, the road and the marks beside the plate:
      // no colour but the marks' outside the plate rectangle above the strip.
      const int stripTop = displayInfo.maxY - (displayInfo.maxY >> 4);
      const int outside = count(0, 0, displayInfo.maxX, stripTop - 1, plate) - green;
      EXPECT_EQ(outside, 0) << "plate colour outside the plate";
    }
    if (environmentSet("TAVO_PLAN_PICTURES")) {
      const std::string path =
          std::string(std::getenv("TAVO_PLAN_PICTURES")) + "/plan-tr" + digit + "-" + letter + ".png";
      std::string error;
      EXPECT_TRUE(screenSavePicture(path.c_str(), PictureShape::FourByThree, error)) << error;
    }
    closegraph();
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrack, ::testing::Values('1', '2', '3', '4', '5', '6', '7', '8', '9'),
                         [](const ::testing::TestParamInfo<char>& param) { return std::string("Tr") + param.param; });

}  // namespace
