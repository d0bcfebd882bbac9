// The graphics modes this layer offers, by driver and mode code.
#pragma once

struct GraphicsMode {
  int driver;
  int mode;
  int width;
  int height;
  int colours;
  // The aspect ratio getaspectratio reports. For arcs to join the straights
  // of a 6400 x 4800 plan stretched over the screen, x / y must equal
  // (height * 6400) / (width * 4800); the 720 x 348 mode reports the 7500
  // that its callers know and correct to 6444.
  int xAspect;
  int yAspect;
};

// nullptr when the driver has no such mode here.
const GraphicsMode* findGraphicsMode(int driver, int mode);
// Whether the driver is one this layer knows at all.
bool knownGraphicsDriver(int driver);
