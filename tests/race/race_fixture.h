// Test support for the race: a track laid out from section text, the
// headless screen with its plan drawn, the race state as at program start,
// and a clock the test sets.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

// The oval of the shipped database: two 2000 mm straights, two 180 degree
// left curves of class 4, start part 1, counting point 100 mm.
extern const char* const OVAL_SECTION;

// Reads and lays out a track from the text of a section after its key line
// and two free lines (the header first). The text must outlive the test.
void loadTrackText(const char* text);

// The seconds the race's clock reads while a test runs.
extern int32_t testSecond;
void useTestClock();

// The plan viewport's pixels as they stand.
std::vector<int> planPixels();

// A race set up as the program sets it up: the oval (or another text),
// graphics in mode letter, the plan drawn, race data and cars at program start.
class RaceFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // For tests that need another track or mode before the plan is drawn.
  virtual const char* trackText() const { return OVAL_SECTION; }
  virtual char modeLetter() const { return 'v'; }
};
