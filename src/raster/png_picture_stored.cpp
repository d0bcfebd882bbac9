// The palette PNG writer of the build without libpng (the page): the
// uncompressed encoder of raster/png_stored.h.
#include "raster/png_picture.h"
#include "raster/png_stored.h"

bool writePalettePng(std::FILE* file, const uint8_t* indices, int width, int height, const Rgb* palette, int colours,
                     std::string& error) {
  return writeStoredPalettePng(file, indices, width, height, palette, colours, error);
}
