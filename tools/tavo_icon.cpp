// tavo-icon DATABASE DIGIT SIZE OUT: the program's icon, drawn at build
// time by the game's own code: the plan of one track on the VGA screen, the
// plate cut out as a square and shrunk to SIZE x SIZE pixels, each pixel
// the colour that covers most of its part of the plan. OUT.png gets one
// picture; OUT.ico (the Windows programs' icon) one PNG picture for each
// size of a list such as 16,32,48,256, as Windows picks the nearest.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

// The square of the screen that holds everything drawn.
struct Square {
  int x0, y0, side;
};

// The plan shrunk to size x size palette indices.
std::vector<uint8_t> shrunk(const Square& square, int size) {
  std::vector<uint8_t> icon(static_cast<size_t>(size) * size);
  for (int oy = 0; oy < size; ++oy)
    for (int ox = 0; ox < size; ++ox) {
      int count[16] = {};
      const int sx0 = square.x0 + ox * square.side / size;
      const int sx1 = std::max(sx0 + 1, square.x0 + (ox + 1) * square.side / size);
      const int sy0 = square.y0 + oy * square.side / size;
      const int sy1 = std::max(sy0 + 1, square.y0 + (oy + 1) * square.side / size);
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
  return icon;
}

bool writePicture(std::FILE* file, const Square& square, int size, std::string& error) {
  Rgb palette[16];
  for (int i = 0; i < 16; ++i) palette[i] = paletteColour(DRIVER_VGA, i);
  const std::vector<uint8_t> icon = shrunk(square, size);
  return writePalettePng(file, icon.data(), size, size, palette, 16, error);
}

// The PNG file of one size, as bytes (through a temporary file: the PNG
// writers write to files).
bool pictureBytes(const Square& square, int size, std::vector<unsigned char>& bytes, std::string& error) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) {
    error = "(no temporary file)";
    return false;
  }
  bool ok = writePicture(file, square, size, error) && std::fflush(file) == 0;
  const long length = ok ? std::ftell(file) : -1;
  ok = ok && length > 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(length));
    ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
  }
  std::fclose(file);
  return ok;
}

void little(std::vector<unsigned char>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// An icon file: its header, one directory entry for each picture, then
// the pictures, each a whole PNG file (a width or height of 256 is
// written 0).
bool writeIconFile(std::FILE* file, const Square& square, const std::vector<int>& sizes, std::string& error) {
  std::vector<std::vector<unsigned char>> pictures(sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i)
    if (!pictureBytes(square, sizes[i], pictures[i], error)) return false;
  std::vector<unsigned char> out;
  little(out, 0, 2);  // reserved
  little(out, 1, 2);  // an icon, not a cursor
  little(out, static_cast<uint32_t>(sizes.size()), 2);
  uint32_t offset = static_cast<uint32_t>(6 + 16 * sizes.size());
  for (size_t i = 0; i < sizes.size(); ++i) {
    little(out, static_cast<uint32_t>(sizes[i] & 0xFF), 1);
    little(out, static_cast<uint32_t>(sizes[i] & 0xFF), 1);
    little(out, 0, 1);   // colours in a palette of its own: none
    little(out, 0, 1);   // reserved
    little(out, 1, 2);   // planes
    little(out, 32, 2);  // bits a pixel, as the system shows it
    little(out, static_cast<uint32_t>(pictures[i].size()), 4);
    little(out, offset, 4);
    offset += static_cast<uint32_t>(pictures[i].size());
  }
  for (const std::vector<unsigned char>& picture : pictures) out.insert(out.end(), picture.begin(), picture.end());
  if (std::fwrite(out.data(), 1, out.size(), file) != out.size()) {
    error = "(write failed)";
    return false;
  }
  return true;
}

// "16,32,48,256" into its sizes; false unless each is 16 to 256 (an icon
// file's largest), or 16 to 1024 alone for a PNG file.
bool parseSizes(const char* text, bool iconFile, std::vector<int>& sizes) {
  const char* p = text;
  for (;;) {
    char* end = nullptr;
    const long size = std::strtol(p, &end, 10);
    if (end == p || size < 16 || size > (iconFile ? 256 : 1024)) return false;
    sizes.push_back(static_cast<int>(size));
    if (*end == '\0') break;
    if (*end != ',') return false;
    p = end + 1;
  }
  return iconFile || sizes.size() == 1;
}

bool endsWith(const char* text, const char* tail) {
  const size_t length = std::strlen(text), tailLength = std::strlen(tail);
  return length >= tailLength && std::strcmp(text + length - tailLength, tail) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  installPlatformDoors();
  if (argc != 5) {
    std::fprintf(stderr, "usage: tavo-icon DATABASE DIGIT SIZE OUT.png | tavo-icon DATABASE DIGIT SIZE,... OUT.ico\n");
    return EXIT_STATUS_USAGE;
  }
  const bool iconFile = endsWith(argv[4], ".ico");
  std::vector<int> sizes;
  if (!parseSizes(argv[3], iconFile, sizes)) {
    std::fprintf(stderr, iconFile ? "tavo-icon: SIZE must be a list of sizes from 16 to 256\n"
                                  : "tavo-icon: SIZE must be 16 to 1024\n");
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
  const Square square = {(left + right + 1) / 2 - side / 2, (top + bottom + 1) / 2 - side / 2, side};

  std::FILE* file = std::fopen(argv[4], "wb");
  std::string error;
  const bool written = file != nullptr && (iconFile ? writeIconFile(file, square, sizes, error)
                                                    : writePicture(file, square, sizes[0], error));
  closegraph();
  if (!written) {
    std::fprintf(stderr, "tavo-icon: cannot write %s %s\n", argv[4], error.c_str());
    if (file != nullptr) std::fclose(file);
    return 1;
  }
  if (std::fclose(file) != 0) return 1;
  return 0;
}
