/*
 * Opens a mode headless and turns its framebuffer into things a test can compare: a raw copy, a
 * short list of differing pixels, or hex text checked against a stored picture.
 */
#include "graphics_fixture.h"

#include <sstream>

#include "golden.h"
#include "raster/graphics_state.h"
#include "raster/screen.h"

const ModeCase PROGRAM_MODES[3] = {
    {"Vga", DRIVER_VGA, MODE_VGA_640x480, 640, 480},
    {"Cga", DRIVER_CGA, MODE_CGA_640x200, 640, 200},
    {"Hercules", DRIVER_HERCULES, MODE_HERCULES_720x348, 720, 348},
};

void PrintTo(const ModeCase& mode, std::ostream* out) { *out << mode.name; }

void openHeadless(int driver, int mode) {
  screenUseHeadless(true);
  int d = driver;
  int m = mode;
  initgraph(&d, &m, "");
  // A failed ASSERT leaves only this function, so a test body that calls it directly still runs
  // on.
  ASSERT_EQ(graphresult(), GRAPH_OK);
  ASSERT_EQ(d, driver);
}

std::vector<uint8_t> screenPixels() { return gfx.screen.pixels; }

std::string describeDifferences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::ostringstream out;
  // Snapshots must come from the mode still open: at width 640, index 645 reads as 5,1.
  const int w = screenWidth();
  int shown = 0;
  for (size_t i = 0; i < a.size() && i < b.size() && shown < 10; ++i)
    if (a[i] != b[i]) {
      out << " (" << i % w << "," << i / w << ": " << int{a[i]} << "->" << int{b[i]} << ")";
      ++shown;
    }
  return out.str();
}

void expectMatchesGolden(const std::string& name, int left, int top, int width, int height) {
  std::ostringstream picture;
  for (int y = top; y < top + height; ++y) {
    // The mask keeps the index within the sixteen digits, so colour 14 prints as e.
    for (int x = left; x < left + width; ++x) picture << "0123456789abcdef"[screenPixel(x, y) & 15];
    picture << '\n';
  }
  // Line 1 of a difference is the top row, its column the pixel from the left.
  expectMatchesGoldenText(goldenPath("raster", name + ".txt"), picture.str());
}
