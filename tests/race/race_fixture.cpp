/*
 * Brings the race's global state to a known start before each test and winds it down afterwards.
 * SetUp lays out the track and opens graphics before the plan is drawn; TearDown ends the session
 * before closing graphics. Clock, track and screen are shared by the whole process.
 */
#include "race_fixture.h"

#include "plan/car_drawing.h"
#include "plan/display_info.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "race/race_data.h"
#include "race/race_hooks.h"
#include "raster/screen.h"
#include "session/race_session.h"
#include "support/console.h"
#include "support/console_driver.h"
#include "support/key_input.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_geometry.h"

const char* const OVAL_SECTION =
    "0\n1000\n1000\n0\n"
    "1\nM2000\nN4L180\n"
    "2\nM2000\nN4L180\n"
    "3\nE\n"
    "1\n100\nR0\nR0\n"
    "Rundkurs\n";

int32_t testSecond = 5000;

namespace {
int32_t testClock() { return testSecond; }
}  // namespace

void useTestClock() { setClockSource(testClock); }

void loadTrackText(const char* text) {
  resetTrack();
  sectionCursor = text;
  readTrack();
  layOutTrack();
}

std::vector<int> planPixels() {
  const StripLayout s = stripLayout(displayInfo.maxX, displayInfo.maxY, 8);
  std::vector<int> pixels;
  // Both bounds are inclusive; pixels are stored row by row, so two results compare position by
  // position.
  for (int y = s.viewTop; y <= s.viewBottom; ++y)
    for (int x = s.viewLeft; x <= s.viewRight; ++x) pixels.push_back(screenPixel(x, y));
  return pixels;
}

void RaceFixture::SetUp() {
  keyQueueReset();
  setRaceHooks(RaceHooks{});
  // A test may have moved the clock: frame 1600 at 25 frames a second leaves it at 5064.
  testSecond = 5000;
  useTestClock();
  loadTrackText(trackText());
  screenUseHeadless(true);
  initAngleTable();
  setupGraphics(modeLetter());
  drawStatusLine("Rennbahn");
  drawPlan();
  resetRaceData();
  resetCarDrawing();
}

void RaceFixture::TearDown() {
  finishRaceSession();
  closegraph();
  keyQueueReset();
  setClockSource(nullptr);
}
