// Small pictures of the primitives, compared pixel for pixel with pictures
// that were looked at and approved (golden/*.txt, one hex digit per pixel).
#include <cmath>
#include <numbers>

#include "graphics_fixture.h"

namespace {

TEST_F(HeadlessVga, ThickAndThinXorLinesLookAsReviewed) {
  setfillstyle(FILL_SOLID, 2);
  bar(0, 0, 47, 31);
  setwritemode(WRITE_XOR);
  setcolor(14);
  setlinestyle(LINE_SOLID, 0, THICKNESS_THICK);
  line(2, 2, 45, 29);
  line(2, 29, 30, 3);
  line(24, 1, 26, 30);
  setlinestyle(LINE_SOLID, 0, THICKNESS_NORMAL);
  setcolor(13);
  line(0, 16, 47, 12);
  rectangle(5, 5, 42, 26);
  expectMatchesGolden("xor_lines_vga", 0, 0, 48, 32);
}

TEST(GoldenPictures, FilledCurvePiecesInCgaLookAsReviewed) {
  openHeadless(DRIVER_CGA, MODE_CGA_640x200);
  setfillstyle(FILL_SOLID, 1);
  bar(0, 0, 95, 47);
  setcolor(0);
  setfillstyle(FILL_SOLID, 0);
  // Two pieces of a class 3 curve (centre radius 453 mm, half width 78 mm)
  // as the plan drawing outlines and fills them, and a 3-degree piece that
  // it only outlines. The vertical radii are 5/12 of the horizontal ones.
  const int cx = 4;
  const int cy = 46;
  for (int s : {40, 55, 70}) {
    const int t = s == 70 ? 73 : s + 15;
    ArcCoords inner{};
    ArcCoords outer{};
    arc(cx, cy, s, t, 37);
    getarccoords(&inner);
    arc(cx, cy, s, t, 53);
    getarccoords(&outer);
    line(inner.xstart, inner.ystart, outer.xstart, outer.ystart);
    line(inner.xend, inner.yend, outer.xend, outer.yend);
    const double m = (s + t) * std::numbers::pi / 360.0;
    if (t - s > 3) floodfill(cx + static_cast<int>(45 * std::cos(m)), cy - static_cast<int>(18 * std::sin(m)), 0);
  }
  expectMatchesGolden("curve_pieces_cga", 12, 22, 44, 18);
  closegraph();
}

TEST_F(HeadlessVga, ArcsOfEveryQuadrantLookAsReviewed) {
  setcolor(15);
  arc(20, 20, 0, 90, 15);
  arc(20, 20, 100, 170, 12);
  arc(20, 20, -100, -10, 17);
  setaspectratio(6444, 10000);
  arc(60, 20, 200, 520, 16);
  expectMatchesGolden("arcs_vga", 0, 0, 80, 40);
}

}  // namespace
