// Palette PNG files of an index buffer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "raster/palette.h"

// Writes width x height indices (row by row, each below colours) as a
// palette PNG to an open file, which stays open. False with the reason in
// error on failure.
bool writePalettePng(std::FILE* file, const uint8_t* indices, int width, int height, const Rgb* palette, int colours,
                     std::string& error);
