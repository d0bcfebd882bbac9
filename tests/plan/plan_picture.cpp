/*
 * Draws a shipped track on the headless screen and turns pictures into index arrays that tests can
 * compare. loadShippedTrack lays a section out in the global track and keeps a copy;
 * drawLoadedPlan starts each drawing from that copy, and currentScreen reads the pixels back.
 * readIndexPicture gives a stored PNG the same row-by-row form. A track has to be loaded before it
 * is drawn, and graphics must still be open when the screen is read; closing it is left to the
 * caller.
 */
#include "plan_picture.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "plan/display_setup.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "raster/screen.h"
#include "support/section_lookup.h"
#include "support/text_database.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_geometry.h"
#include "track/track_section.h"

namespace {

// The shipped database, or the one TAVO_PLAN_DATABASE names (to look at a
// track being written). Loaded once and kept, as the program keeps it.
TextDatabase shippedDatabase() {
  // The lambda runs on the first call only, so a later change of the environment variable has no
  // effect; an empty value counts as unset.
  static TextDatabase database = [] {
    const char* other = std::getenv("TAVO_PLAN_DATABASE");
    return loadTextDatabase(other != nullptr && *other != '\0' ? other : TAVO_SOURCE_DIR "/data/TAVO.GB1",
                            DATABASE_SECTION_LIMIT);
  }();
  return database;
}

// The track as laid out, before the drawing lengthens its cover edges.
Track loadedTrack;

}  // namespace

bool loadShippedTrack(char digit) {
  const char* section = findTrackSection(shippedDatabase(), digit);
  if (section == nullptr) return false;
  resetTrack();
  readTrackSection(section);
  layOutTrack();
  loadedTrack = track;
  return true;
}

void drawLoadedPlan(char adapterLetter) {
  screenUseHeadless(true);
  initAngleTable();
  setupGraphics(adapterLetter);
  drawStatusLine("Rennbahn");
  // drawPlan changes the global track; without this copy a second mode would lengthen edges that
  // are already lengthened.
  track = loadedTrack;
  drawPlan();
}

IndexPicture currentScreen() {
  IndexPicture picture;
  picture.width = screenWidth();
  picture.height = screenHeight();
  picture.indices.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      picture.indices[static_cast<size_t>(y) * picture.width + x] = static_cast<unsigned char>(screenPixel(x, y));
  return picture;
}

bool readIndexPicture(const std::string& path, IndexPicture& picture, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path;
    return false;
  }
  std::vector<png_bytep> rows;  // before setjmp: a jump back must not skip its destructor
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to setjmp, which then returns nonzero, so failed
  // creation and failed decoding share this cleanup. The null checks come first because png_jmpbuf
  // needs a valid png.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    error = "not a readable PNG: " + path;
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  // png_error does not return: it jumps to the setjmp branch above, so the caller gets the general
  // message from there.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) png_error(png, "not a palette picture");
  png_set_packing(png);  // one byte per index whatever the bit depth
  png_read_update_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.indices.assign(static_cast<size_t>(picture.width) * picture.height, 0);
  rows.resize(static_cast<size_t>(picture.height));
  // The rows point into picture.indices, so it must not be resized before png_read_image is done.
  for (int y = 0; y < picture.height; ++y) rows[y] = &picture.indices[static_cast<size_t>(y) * picture.width];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  return true;
}
