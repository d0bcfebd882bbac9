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

// What both writers (libpng's and the stored one of raster/png_stored.h)
// share, so that they refuse the same pictures and pack them alike.

// False with the reason in error unless there are indices, at least one
// pixel and 1 to 256 colours.
inline bool pngHasPicture(const uint8_t* indices, int width, int height, int colours, std::string& error) {
  if (indices == nullptr || width <= 0 || height <= 0 || colours < 1 || colours > 256) {
    error = "no picture to write";
    return false;
  }
  return true;
}

// The fewest bits per index that a palette PNG allows for colours entries.
inline int pngBitDepth(int colours) { return colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8; }
