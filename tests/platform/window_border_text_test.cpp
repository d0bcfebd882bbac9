// The title as the borders beside the picture show it: each part between
// " - " on a line of its own, broken between words, in code page 437, and
// the dots both windows fill to draw it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window_border_text.h"
#include "raster/font8x8.h"

namespace {

struct LinesCase {
  const char* name;
  const char* title;
  int columns;
  std::vector<std::string> lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.name; }

class BorderText : public testing::TestWithParam<LinesCase> {};

TEST_P(BorderText, BreaksTheTitleIntoLines) {
  const LinesCase& c = GetParam();
  EXPECT_EQ(borderTextLines(c.title, c.columns), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, BorderText,
    testing::Values(LinesCase{"PartsOnLinesOfTheirOwn",
                              "tavo - Bahn 1, Rennen 1 - Abgebrochen, kein Sieger",
                              30,
                              {"tavo", "Bahn 1, Rennen 1", "Abgebrochen, kein Sieger"}},
                    LinesCase{"BrokenBetweenWords",
                              "Sieger: links (Spieler), 4.00 s vor rechts nach Runde 9",
                              16,
                              {"Sieger: links", "(Spieler), 4.00", "s vor rechts", "nach Runde 9"}},
                    LinesCase{"ALongWordIsCut",
                              "Bild gespeichert: /home/anna/Bilder/tavo-0001.png",
                              12,
                              {"Bild", "gespeichert:", "/home/anna/B", "ilder/tavo-0", "001.png"}},
                    // UTF-8 as the window takes it, code page 437 as the font draws it.
                    LinesCase{
                        "Umlauts", "Sieger: rechts; links f\xC3\xBChrte", 40, {"Sieger: rechts; links f\x81hrte"}},
                    LinesCase{"NoRoom", "tavo", 0, {}}),
    [](const testing::TestParamInfo<LinesCase>& param) { return std::string(param.param.name); });

// Whether a dot of size scale fills the window pixel (x, y).
bool inked(const std::vector<BorderRect>& dots, int x, int y) {
  for (const BorderRect& d : dots)
    if (x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h) return true;
  return false;
}

// The glyph of c drawn with its top left corner at (x, y), glyph pixels of scale.
void expectGlyphAt(const std::vector<BorderRect>& dots, unsigned char c, int x, int y, int scale) {
  const Glyph& glyph = glyphFor(c);
  for (int gy = 0; gy < FONT_HEIGHT; ++gy)
    for (int gx = 0; gx < FONT_WIDTH; ++gx)
      EXPECT_EQ(inked(dots, x + gx * scale + scale / 2, y + gy * scale + scale / 2),
                (glyph.rows[gy] & (0x80 >> gx)) != 0)
          << c << " " << gx << "," << gy;
}

TEST(BorderTextDots, SpellTheTitleInTheLargerBorder) {
  const struct {
    const char* name;
    int width, height;
    BorderRect picture;
    int firstX, firstY;  // where the first glyph's corner lies
    int scale;
  } cases[] = {
      // A wide window: the left border, a margin of one cell in.
      {"beside", 1000, 500, {180, 10, 640, 480}, 8, 18, 1},
      // A tall window: the band below the picture.
      {"below", 640, 900, {0, 0, 640, 480}, 8, 488, 1},
      // Full screen at 1920 x 1080: glyph pixels as large as the picture's.
      {"scaled", 1920, 1080, {240, 120, 1440, 840}, 16, 136, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<BorderRect> dots = borderTextDots(c.width, c.height, c.picture, "Wer - Sieger: links");
    ASSERT_FALSE(dots.empty());
    expectGlyphAt(dots, 'W', c.firstX, c.firstY, c.scale);
    // The second part on the next line, a glyph and two pixels lower.
    expectGlyphAt(dots, 'S', c.firstX, c.firstY + (FONT_HEIGHT + 2) * c.scale, c.scale);
    for (const BorderRect& d : dots) {
      EXPECT_TRUE(d.w == c.scale && d.h == c.scale);
      EXPECT_TRUE(d.x >= 0 && d.y >= 0 && d.x + d.w <= c.width && d.y + d.h <= c.height) << "in the window";
      const bool onPicture = d.x + d.w > c.picture.x && d.x < c.picture.x + c.picture.w && d.y + d.h > c.picture.y &&
                             d.y < c.picture.y + c.picture.h;
      EXPECT_FALSE(onPicture) << "never on the picture: " << d.x << "," << d.y;
    }
  }
}

TEST(BorderTextDots, NoneWhereNoBorderHoldsALine) {
  const struct {
    const char* name;
    int width, height;
    BorderRect picture;
  } cases[] = {
      {"no border", 640, 480, {0, 0, 640, 480}},
      // Ten columns and two margins need 96 pixels.
      {"too narrow", 800, 480, {80, 0, 640, 480}},
      {"too low", 640, 500, {0, 0, 640, 480}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(borderTextDots(c.width, c.height, c.picture, "Wer - Sieger: links").empty());
  }
}

}  // namespace
