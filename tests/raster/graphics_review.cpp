// Draws the review picture of the graphics layer: lines, thick XOR lines,
// filled curve pieces and a German text, in one mode. Writes it as a PNG
// and, unless headless, shows it in the window for a while (or until a key).
//   graphics_review v|c|h picture.png [seconds|headless]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>

#include "plan/graphics.h"
#include "platform/platform_doors.h"
#include "raster/screen.h"
#include "support/console.h"

namespace {

int maxX = 0;
int maxY = 0;
int toX(int mm) { return mm * (maxX + 1) / 6400; }
int toY(int mm) { return maxY - mm * (maxY + 1) / 4800; }
int colourFor(int c) { return getmaxcolor() == 15 ? c : ((c & 7) != 0 ? getmaxcolor() : 0); }

void curvePiece(int cxMm, int cyMm, int s, int t, int r, int w) {
  setcolor(0);
  ArcCoords inner{};
  ArcCoords outer{};
  arc(toX(cxMm), toY(cyMm), s, t, toX(r - w));
  getarccoords(&inner);
  arc(toX(cxMm), toY(cyMm), s, t, toX(r + w));
  getarccoords(&outer);
  line(inner.xstart, inner.ystart, outer.xstart, outer.ystart);
  line(inner.xend, inner.yend, outer.xend, outer.yend);
  setfillstyle(FILL_SOLID, 0);
  const int m = (s + t) / 2;
  if (t - s > 3)
    floodfill(toX(static_cast<int>(std::cos(m * std::numbers::pi / 180.0) * r + cxMm)),
              toY(static_cast<int>(std::sin(m * std::numbers::pi / 180.0) * r + cyMm)), 0);
}

}  // namespace

int main(int argc, char** argv) {
  installPlatformDoors();
  if (argc < 3) {
    std::fprintf(stderr, "usage: graphics_review v|c|h picture.png [seconds|headless]\n");
    return 2;
  }
  const char letter = argv[1][0];
  int driver = letter == 'c' ? DRIVER_CGA : letter == 'h' ? DRIVER_HERCULES : DRIVER_VGA;
  int mode = letter == 'c' ? MODE_CGA_640x200 : letter == 'h' ? MODE_HERCULES_720x348 : MODE_VGA_640x480;
  const std::string how = argc > 3 ? argv[3] : "headless";
  screenUseHeadless(how == "headless");
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  if (code != GRAPH_OK) {
    std::printf(" Graphics System Error: %s\n", grapherrormsg(code));
    return 1;
  }
  int xa = 0;
  int ya = 0;
  getaspectratio(&xa, &ya);
  if (xa == 7500) setaspectratio(6444, 10000);
  maxX = getmaxx();
  maxY = getmaxy();

  // Plate, a viewport like the plan's, curve pieces of all four classes.
  setviewport(1, 5, maxX - 1, maxY - (maxY >> 4) - 1, 1);
  setfillstyle(FILL_SOLID, colourFor(2));
  bar(toX(300), toY(300), toX(6100), toY(4500));
  for (int k = 1; k <= 4; ++k)
    for (int a = 0; a < 180; a += 15) curvePiece(1700, 2400, a + (k == 2 ? 7 : 0), a + 15, k * 157 - 18, 78);
  for (int a = 180; a < 270; a += 5) curvePiece(1700, 2400, a, a + 5, 4 * 157 - 18, 78);

  // Thin lines of many slopes, then thick lines in XOR, drawn twice on the
  // right half (restored) and once on the left.
  setcolor(colourFor(7));
  for (int i = 0; i < 12; ++i)
    line(toX(4000), toY(2400), toX(4000 + 1800 * std::cos(i * std::numbers::pi / 6)),
         toY(2400 + 1800 * std::sin(i * std::numbers::pi / 6)));
  setwritemode(WRITE_XOR);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  setcolor(colourFor(14));
  for (int i = 0; i < 6; ++i) line(toX(3000 + 300 * i), toY(600), toX(4200 + 300 * i), toY(4200));
  setcolor(colourFor(13));
  for (int i = 0; i < 6; ++i) {
    line(toX(4600), toY(700 + 500 * i), toX(6000), toY(1000 + 400 * i));
    if (i % 2 == 0) line(toX(4600), toY(700 + 500 * i), toX(6000), toY(1000 + 400 * i));
  }
  setlinestyle(LINE_SOLID, 0, THICKNESS_NORMAL);

  // The text strip, as the status line draws it.
  setviewport(0, 0, maxX, maxY, 1);
  setfillstyle(FILL_EMPTY, 0);
  bar(0, maxY - (maxY >> 4), maxX, maxY);
  setcolor(getmaxcolor());
  rectangle(0, maxY - (maxY >> 4), maxX, maxY);
  settextjustify(JUSTIFY_CENTRE, JUSTIFY_TOP);
  outtextxy(maxX >> 1, maxY - 4 - (maxY >> 5), "Men\x81 :  L oder R  \x84\x94\x81\x8E\x99\x9A\xE1 0123456789 !?");

  std::string error;
  if (!screenSavePicture(argv[2], PictureShape::FourByThree, error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  if (how != "headless") {
    const int seconds = std::atoi(how.c_str());
    const int32_t until = wallClockSeconds() + seconds;
    while (wallClockSeconds() < until && !kbhit()) presentFrame();
  }
  cleardevice();
  closegraph();
  return 0;
}
