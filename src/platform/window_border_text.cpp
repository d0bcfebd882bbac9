/*
 * Turns the window title into squares to fill in the left border or the band below the picture.
 * The title becomes code page 437 text, is split at " - ", wrapped to the width of the chosen
 * border and drawn glyph by glyph. Nothing is kept between calls.
 */
#include "platform/window_border_text.h"

#include <algorithm>

#include "raster/font8x8.h"
#include "support/cp437.h"
#include "support/utf8.h"

namespace {

constexpr int MIN_COLUMNS = 10;

// The result has one byte per character, so its size() counts columns when lines are wrapped.
std::string toCp437(const std::string& utf8) {
  std::string text;
  Utf8Decoder decoder;
  for (unsigned char byte : utf8) {
    const int32_t code = utf8Feed(&decoder, byte);
    if (code < 0) continue;
    const int c = unicodeToCp437(static_cast<uint32_t>(code));
    text += c > 0 ? static_cast<char>(c) : '?';
  }
  return text;
}

// Greedy: as many words on a line as fit.
void wrapPart(const std::string& part, size_t columns, std::vector<std::string>& lines) {
  std::string line;
  size_t at = 0;
  while (at < part.size()) {
    size_t end = part.find(' ', at);
    if (end == std::string::npos) end = part.size();
    std::string word = part.substr(at, end - at);
    at = end + 1;
    // Columns must be above 0, or erase removes nothing and this never ends; borderTextLines
    // returns early for that. At 10 columns a word of 23 gives two full lines, and later words can
    // join the remaining 3 characters.
    while (word.size() > columns) {
      if (!line.empty()) lines.push_back(line), line.clear();
      lines.push_back(word.substr(0, columns));
      word.erase(0, columns);
    }
    // Two spaces in a row give an empty word, which must not add a space.
    if (word.empty()) continue;
    if (!line.empty() && line.size() + 1 + word.size() > columns) lines.push_back(line), line.clear();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> borderTextLines(const std::string& utf8, int columns) {
  std::vector<std::string> lines;
  if (columns <= 0) return lines;
  const std::string text = toCp437(utf8);
  const std::string separator = " - ";
  size_t at = 0;
  for (;;) {
    const size_t end = text.find(separator, at);
    wrapPart(text.substr(at, end == std::string::npos ? std::string::npos : end - at), static_cast<size_t>(columns),
             lines);
    if (end == std::string::npos) break;
    at = end + separator.size();
  }
  return lines;
}

std::vector<BorderRect> borderTextDots(int width, int height, const BorderRect& picture, const std::string& utf8) {
  std::vector<BorderRect> dots;
  // A glyph pixel is as large as a pixel of the 640 x 400 text screen would be.
  const int scale = std::max(1, picture.h / 400);
  const int cell = FONT_WIDTH * scale;
  const int lineHeight = (FONT_HEIGHT + 2) * scale;
  const int margin = cell;
  // The left border, or the band below the picture, whichever is larger.
  const int sideArea = picture.x * height;
  const int bandArea = (height - picture.y - picture.h) * width;
  const BorderRect area = sideArea >= bandArea
                              ? BorderRect{0, picture.y, picture.x, picture.h}
                              : BorderRect{0, picture.y + picture.h, width, height - picture.y - picture.h};
  const int columns = (area.w - 2 * margin) / cell;
  // The last line needs no gap below it, so its two font pixels are added back. For a 1440 x 1080
  // picture at x 240 in a 1920 x 1080 window, scale is 2 and the left border holds 13 columns and
  // 52 rows.
  const int rows = (area.h - 2 * margin + 2 * scale) / lineHeight;
  if (columns < MIN_COLUMNS || rows < 1) return dots;
  const std::vector<std::string> lines = borderTextLines(utf8, columns);
  for (size_t row = 0; row < lines.size() && static_cast<int>(row) < rows; ++row) {
    const int y0 = area.y + margin + static_cast<int>(row) * lineHeight;
    for (size_t column = 0; column < lines[row].size(); ++column) {
      const Glyph& glyph = glyphFor(static_cast<unsigned char>(lines[row][column]));
      const int x0 = area.x + margin + static_cast<int>(column) * cell;
      // Bit 0x80 is the leftmost pixel of a glyph row.
      for (int gy = 0; gy < FONT_HEIGHT; ++gy)
        for (int gx = 0; gx < FONT_WIDTH; ++gx)
          if ((glyph.rows[gy] & (0x80 >> gx)) != 0) dots.push_back({x0 + gx * scale, y0 + gy * scale, scale, scale});
    }
  }
  return dots;
}
