// Size and colour count of the open graphics mode, read by every drawing.
#pragma once

#include <cstdint>

struct DisplayInfo {
  int16_t driver;       // adapter code handed to the graphics layer
  int16_t mode;         // mode code handed to the graphics layer
  int32_t maxX;         // largest pixel column
  int32_t maxY;         // largest pixel row
  int16_t colourCount;  // largest colour number + 1
  bool monoRule;        // colourCount is not 16: colours fold to two
};

extern DisplayInfo displayInfo;
