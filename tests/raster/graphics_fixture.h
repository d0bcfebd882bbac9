// Opens a headless graphics mode for a test and gives the screen's pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "plan/graphics.h"

struct ModeCase {
  const char* name;
  int driver;
  int mode;
  int width;
  int height;
};

void PrintTo(const ModeCase& mode, std::ostream* out);

// The three modes the program opens.
extern const ModeCase PROGRAM_MODES[3];

// Opens the mode headless; fails the test when it does not open.
void openHeadless(int driver, int mode);

std::vector<uint8_t> screenPixels();
// Screen pixels that differ between two snapshots, as "x,y" texts (at most 10).
std::string describeDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

class HeadlessVga : public ::testing::Test {
 protected:
  void SetUp() override { openHeadless(DRIVER_VGA, MODE_VGA_640x480); }
  void TearDown() override { closegraph(); }
};

// Compares a rectangle of the screen with a stored picture, one hex digit
// per pixel and one line per row, in tests/raster/golden (rewritten on
// purpose as every golden is, see golden.h).
void expectMatchesGolden(const std::string& name, int left, int top, int width, int height);
