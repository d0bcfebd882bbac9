// Palette PNG files without compression: the deflate stream holds stored
// blocks only. For the build that has no libpng (the page), where a picture
// is a download of a few hundred kilobytes at most.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "raster/palette.h"

// The whole file in memory. False with the reason in error when there is no
// picture to encode.
bool encodeStoredPalettePng(const uint8_t* indices, int width, int height, const Rgb* palette, int colours,
                            std::vector<uint8_t>& out, std::string& error);

// As writePalettePng (raster/png_picture.h), with the encoder above.
bool writeStoredPalettePng(std::FILE* file, const uint8_t* indices, int width, int height, const Rgb* palette,
                           int colours, std::string& error);
