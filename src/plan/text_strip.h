// The text strip along the bottom of the screen: the status line across the
// full width, one box per lane over its ends, and the plan viewport above it.
#pragma once

#include <cstdint>

// Every text of the strip is formatted into a buffer of this size.
constexpr int STRIP_TEXT_SIZE = 100;

// Where the parts of the strip lie for a screen of largest column maxX and
// largest row maxY, with texts textHeight pixels high. Screen pixels.
struct StripLayout {
  int16_t top;                                       // first row of the strip; it reaches the bottom row
  int16_t textRow;                                   // top row of every text in the strip
  int16_t boxUnit;                                   // one eighth of the width
  int16_t boxLeft[2];                                // first column of each lane's box
  int16_t boxRight[2];                               // last column of each lane's box
  int16_t boxTextX[2];                               // centre of each box's text
  int16_t statusTextX;                               // centre of the status line's text
  int16_t viewLeft, viewTop, viewRight, viewBottom;  // the plan viewport
};

StripLayout stripLayout(int32_t maxX, int32_t maxY, int16_t textHeight);

// Draws the status line over the full strip, which also wipes both lane
// boxes, and ends in the plan viewport.
void drawStatusLine(const char* text);
// Draws a lane's box (0 left, 1 right) with its text in the given colour and
// ends in the plan viewport.
void drawLaneBox(const char* text, int16_t lane, int16_t colour);
// Sets the viewport of the plan and the cars: the screen above the strip.
void planViewport();

// The menu line; its Esc leaves to DOS in the menu and ends the demonstration in Demo.
void formatMenuLine(char (&buffer)[STRIP_TEXT_SIZE], int16_t demoRunning);
// The key line of a race: only the human lane's keys when the computer
// drives the other lane, else both players' keys.
void formatKeyLine(char (&buffer)[STRIP_TEXT_SIZE], const char* keys0, const char* keys1, int16_t computerDrives0,
                   int16_t computerDrives1);
