// Test support: one track of the shipped database drawn as the program draws
// it, and palette PNG files read back as colour indices.
#pragma once

#include <string>
#include <vector>

// Loads the shipped database (or the file TAVO_PLAN_DATABASE names) once, then reads and lays out section Tr<digit>.
// False when the database has no such section.
bool loadShippedTrack(char digit);

// Opens the headless screen in the mode of the adapter letter and draws the
// plan of the loaded track: the title strip, then the plan.
void drawLoadedPlan(char adapterLetter);

struct IndexPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> indices;  // row by row
};

// The framebuffer as it stands.
IndexPicture currentScreen();

// The indices of a palette PNG; false with the reason in error.
bool readIndexPicture(const std::string& path, IndexPicture& picture, std::string& error);
