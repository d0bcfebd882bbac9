// tavo-icon DATABASE DIGIT SIZE OUT.png: the program's icon, drawn at build
// time by the game's own code: the plan of one track on the VGA screen, the
// plate cut out as a square and shrunk to SIZE x SIZE pixels, each pixel
// the colour that covers most of its part of the plan.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "plan/display_setup.h"
#include "plan/graphics.h"
#include "plan/plan_coords.h"
#include "plan/track_drawing.h"
#include "platform/platform_doors.h"
#include "raster/palette.h"
#include "raster/png_picture.h"
#include "raster/screen.h"
#include "support/key_input.h"
#include "support/program_exit.h"
#include "support/section_lookup.h"
#include "support/text_database.h"
#include "track/track.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

int main(int argc, char** argv) {
  installPlatformDoors();
  if (argc != 5) {
    std::fprintf(stderr, "usage: tavo-icon DATABASE DIGIT SIZE OUT.png\n");
    return EXIT_STATUS_USAGE;
  }
  const int size = std::atoi(argv[3]);
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "tavo-icon: SIZE must be 16 to 1024\n");
    return EXIT_STATUS_USAGE;
  }
  keyQueueClose();  // an error report must not wait for a key
  TextDatabase database = loadTextDatabase(argv[1], DATABASE_SECTION_LIMIT);
  char key[TRACK_KEY_SIZE];
  trackSectionKey(argv[2][0], key);
  const char* section = findSection(database, key);
  if (section == nullptr) {
    std::fprintf(stderr, "tavo-icon: no section %s\n", key);
    return 1;
  }
  resetTrack();
  readTrackSection(section);
  initAngleTable();
  screenUseHeadless(true);
  setupGraphics('v');
  layOutTrack();
  drawPlan();

  // The square around everything drawn (the plate and its marks).
  const int width = screenWidth();
  const int height = screenHeight();
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (screenPixel(x, y) != 0) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) {
    std::fprintf(stderr, "tavo-icon: the plan is empty\n");
    return 1;
  }
  const int side = std::max(right - left, bottom - top) + 1;
  const int x0 = (left + right + 1) / 2 - side / 2;
  const int y0 = (top + bottom + 1) / 2 - side / 2;

  std::vector<uint8_t> icon(static_cast<size_t>(size) * size);
  for (int oy = 0; oy < size; ++oy)
    for (int ox = 0; ox < size; ++ox) {
      int count[16] = {};
      const int sx0 = x0 + ox * side / size;
      const int sx1 = std::max(sx0 + 1, x0 + (ox + 1) * side / size);
      const int sy0 = y0 + oy * side / size;
      const int sy1 = std::max(sy0 + 1, y0 + (oy + 1) * side / size);
      for (int y = sy0; y < sy1; ++y)
        for (int x = sx0; x < sx1; ++x) {
          const int p = screenPixel(x, y);
          ++count[p < 0 ? 0 : p];
        }
      int best = 0;
      for (int c = 1; c < 16; ++c)
        if (count[c] > count[best]) best = c;
      icon[static_cast<size_t>(oy) * size + ox] = static_cast<uint8_t>(best);
    }
  closegraph();

  Rgb palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = paletteColour(DRIVER_VGA, i);
  std::FILE* file = std::fopen(argv[4], "wb");
  std::string error;
  if (file == nullptr || !writePalettePng(file, icon.data(), size, size, palette, 16, error)) {
    std::fprintf(stderr, "tavo-icon: cannot write %s %s\n", argv[4], error.c_str());
    if (file != nullptr) std::fclose(file);
    return 1;
  }
  if (std::fclose(file) != 0) return 1;
  return 0;
}
