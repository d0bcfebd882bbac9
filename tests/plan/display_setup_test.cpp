/*
 * Checks how setupGraphics turns a mode letter into an adapter, a mode and the values in
 * displayInfo, and how useColour then maps colours from those values. The setup tests run on the
 * headless screen and close graphics before opening the next mode. The useColour tests open no
 * graphics: they write the global displayInfo fields themselves.
 */
#include <gtest/gtest.h>

#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "raster/screen.h"

namespace {

class DisplaySetup : public ::testing::Test {
 protected:
  void SetUp() override { screenUseHeadless(true); }
  void TearDown() override { closegraph(); }
};

TEST_F(DisplaySetup, LetterForcesTheModeInEitherCase) {
  struct Case {
    char letter;
    int16_t driver, mode;
    int32_t maxX, maxY;
    int16_t colourCount;
    bool monoRule;
  };
  const Case cases[] = {
      {'v', DRIVER_VGA, MODE_VGA_640x480, 639, 479, 16, false},
      {'V', DRIVER_VGA, MODE_VGA_640x480, 639, 479, 16, false},
      {'c', DRIVER_CGA, MODE_CGA_640x200, 639, 199, 2, true},
      {'C', DRIVER_CGA, MODE_CGA_640x200, 639, 199, 2, true},
      {'h', DRIVER_HERCULES, MODE_HERCULES_720x348, 719, 347, 2, true},
      {'H', DRIVER_HERCULES, MODE_HERCULES_720x348, 719, 347, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "letter " << c.letter);
    // Cleared so that values left by the previous letter cannot satisfy the checks.
    displayInfo = {};
    setupGraphics(c.letter);
    EXPECT_EQ(displayInfo.driver, c.driver);
    EXPECT_EQ(displayInfo.mode, c.mode);
    EXPECT_EQ(displayInfo.maxX, c.maxX);
    EXPECT_EQ(displayInfo.maxY, c.maxY);
    EXPECT_EQ(displayInfo.colourCount, c.colourCount);
    EXPECT_EQ(displayInfo.monoRule, c.monoRule);
    // maxX and maxY are the last pixel indices, so the size is one more: 639 gives a width of 640.
    EXPECT_EQ(screenWidth(), c.maxX + 1);
    EXPECT_EQ(screenHeight(), c.maxY + 1);
    closegraph();
  }
}

TEST_F(DisplaySetup, OtherLettersKeepTheDetectedAdapter) {
  int detected = -1, detectedMode = -1;
  detectgraph(&detected, &detectedMode);
  ASSERT_EQ(detected, DRIVER_VGA);  // the one adapter the headless layer finds
  for (char letter : {'\0', 'x', 'e', '1'}) {
    // Printed as a number because the zero letter has no visible form.
    SCOPED_TRACE(testing::Message() << "letter " << static_cast<int>(letter));
    setupGraphics(letter);
    EXPECT_EQ(displayInfo.driver, DRIVER_VGA);
    EXPECT_EQ(displayInfo.mode, MODE_VGA_640x480);
    EXPECT_EQ(displayInfo.maxX, 639);
    EXPECT_EQ(displayInfo.maxY, 479);
    EXPECT_EQ(displayInfo.colourCount, 16);
    EXPECT_FALSE(displayInfo.monoRule);
    closegraph();
  }
}

TEST_F(DisplaySetup, HerculesAspectIsCorrectedToThePlanMap) {
  int x = 0, y = 0;
  setupGraphics('h');
  getaspectratio(&x, &y);
  EXPECT_EQ(x, 6444);
  EXPECT_EQ(y, 10000);
  closegraph();

  // As a counterpart, the mode of letter c must keep the aspect ratio that a plain initgraph
  // reports for the same driver and mode.
  int reportedX = 0, reportedY = 0;
  setupGraphics('c');
  getaspectratio(&x, &y);
  closegraph();
  int driver = DRIVER_CGA, mode = MODE_CGA_640x200;
  initgraph(&driver, &mode, "");
  getaspectratio(&reportedX, &reportedY);
  EXPECT_EQ(x, reportedX);
  EXPECT_EQ(y, reportedY);
}

TEST(UseColour, SixteenColoursPassUnchanged) {
  displayInfo.colourCount = 16;
  displayInfo.monoRule = false;
  for (int16_t c = 0; c < 16; ++c) EXPECT_EQ(useColour(c), c);
}

TEST(UseColour, TwoColourRuleFoldsOnTheLowThreeBits) {
  struct Case {
    int16_t colourCount, colour, expected;
  };
  // Only colour & 7 counts: 8 and 16 give 0 and stay 0, while 9 gives 1 and becomes the highest
  // colour, colourCount - 1, which is 255 of 256 or 1 of 2.
  const Case cases[] = {
      {2, 0, 0},  {2, 8, 0},  {2, 2, 1},  {2, 15, 1},    {2, 7, 1},   {2, 6, 1},
      {2, 14, 1}, {2, 13, 1}, {2, 16, 0}, {256, 2, 255}, {256, 8, 0}, {256, 9, 255},
  };
  for (const Case& c : cases) {
    displayInfo.colourCount = c.colourCount;
    displayInfo.monoRule = true;
    EXPECT_EQ(useColour(c.colour), c.expected) << c.colour << " of " << c.colourCount;
  }
}

}  // namespace
