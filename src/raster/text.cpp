#include <climits>
#include <cstring>

#include "raster/font8x8.h"
#include "raster/graphics_state.h"

namespace {

bool fitsInt(long long v) { return v >= INT_MIN && v <= INT_MAX; }

}  // namespace

void settextjustify(int horizontal, int vertical) {
  gfx.justifyHorizontal = horizontal;
  gfx.justifyVertical = vertical;
}

int textheight(const char* text) {
  (void)text;
  return FONT_HEIGHT;
}

int textwidth(const char* text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)) * FONT_WIDTH; }

void outtextxy(int x, int y, const char* text) {
  if (!gfx.open || text == nullptr) return;
  const int width = textwidth(text);
  long long left = x;
  long long top = y;
  // Horizontal: 0 left, 1 centred, 2 right. Vertical: 0 bottom, 1 centred, 2 top.
  if (gfx.justifyHorizontal == JUSTIFY_CENTRE) left -= width / 2;
  if (gfx.justifyHorizontal == JUSTIFY_RIGHT) left -= width - 1;
  if (gfx.justifyVertical == JUSTIFY_BOTTOM) top -= FONT_HEIGHT - 1;
  if (gfx.justifyVertical == JUSTIFY_CENTRE) top -= FONT_HEIGHT / 2;

  // Text is always copied, whatever the write mode; only the lit pixels of
  // a glyph are drawn, the background shows between them.
  for (const char* p = text; *p != '\0'; ++p, left += FONT_WIDTH) {
    const Glyph& g = glyphFor(static_cast<unsigned char>(*p));  // bytes above 0x7F are letters, not negative
    for (int row = 0; row < FONT_HEIGHT; ++row)
      for (int col = 0; col < FONT_WIDTH; ++col)
        if ((g.rows[row] & (0x80 >> col)) != 0 && fitsInt(left + col) && fitsInt(top + row))
          putPixel(static_cast<int>(left + col), static_cast<int>(top + row), gfx.colour, WRITE_COPY);
  }
}
