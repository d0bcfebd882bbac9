/*
 * Lays out and draws the strip at the bottom of the screen, with its status line and two lane
 * boxes, and formats texts for it. stripLayout does the arithmetic without touching the screen.
 * The drawings switch to the whole screen, clear their area, draw frame and text, and end with
 * planViewport, because plan drawing counts its pixels from that viewport's corner.
 */
#include "plan/text_strip.h"

#include <cstdio>

#include "plan/display_info.h"
#include "plan/display_setup.h"
#include "plan/graphics.h"

// For 639, 479 and text height 8: unit 80, top 479 - 29 = 450, textRow 479 - 4 - 14 = 461, boxes
// 0..81 and 560..639, viewport 1..638 by 5..449.
StripLayout stripLayout(int32_t maxX, int32_t maxY, int16_t textHeight) {
  StripLayout s{};
  const int32_t unit = (maxX + 1) >> 3;
  s.top = static_cast<int16_t>(maxY - (maxY >> 4));
  s.textRow = static_cast<int16_t>(maxY - (textHeight >> 1) - (maxY >> 5));
  s.boxUnit = static_cast<int16_t>(unit);
  s.boxLeft[0] = 0;
  s.boxRight[0] = static_cast<int16_t>(unit + 1);
  s.boxLeft[1] = static_cast<int16_t>(7 * unit);
  s.boxRight[1] = static_cast<int16_t>(maxX);
  for (int lane = 0; lane < 2; ++lane) s.boxTextX[lane] = static_cast<int16_t>(s.boxLeft[lane] + ((unit + 1) >> 1));
  s.statusTextX = static_cast<int16_t>(maxX >> 1);
  s.viewLeft = 1;
  s.viewTop = 5;
  s.viewRight = static_cast<int16_t>(maxX - 1);
  s.viewBottom = static_cast<int16_t>(s.top - 1);
  return s;
}

namespace {

// The common start of every strip drawing: the whole screen, the frame
// colour, centred text, thin lines and a background fill. Returns the
// height of the text.
int16_t beginStripDrawing() {
  setviewport(0, 0, displayInfo.maxX, displayInfo.maxY, 1);
  const int16_t colour = useColour(static_cast<int16_t>(displayInfo.colourCount - 1));
  settextjustify(JUSTIFY_CENTRE, JUSTIFY_TOP);
  setlinestyle(LINE_SOLID, 0, THICKNESS_NORMAL);
  // The empty pattern paints background colour 0, so the bar that follows wipes the old text.
  setfillstyle(FILL_EMPTY, colour);
  return static_cast<int16_t>(textheight("H"));
}

}  // namespace

// The 8 affects textRow alone, which is not used here.
void planViewport() {
  const StripLayout s = stripLayout(displayInfo.maxX, displayInfo.maxY, 8);
  setviewport(s.viewLeft, s.viewTop, s.viewRight, s.viewBottom, 1);
}

// Clears the strip over its full width, lane boxes included, so they have to be drawn again
// afterwards.
void drawStatusLine(const char* text) {
  const int16_t textHeight = beginStripDrawing();
  const StripLayout s = stripLayout(displayInfo.maxX, displayInfo.maxY, textHeight);
  bar(0, s.top, displayInfo.maxX, displayInfo.maxY);
  rectangle(0, s.top, displayInfo.maxX, displayInfo.maxY);
  outtextxy(s.statusTextX, s.textRow, text);
  planViewport();
}

void drawLaneBox(const char* text, int16_t lane, int16_t colour) {
  const int16_t textHeight = beginStripDrawing();
  const StripLayout s = stripLayout(displayInfo.maxX, displayInfo.maxY, textHeight);
  const int side = lane == 0 ? 0 : 1;
  bar(s.boxLeft[side], s.top, s.boxRight[side], displayInfo.maxY);
  rectangle(s.boxLeft[side], s.top, s.boxRight[side], displayInfo.maxY);
  // Set after the frame, so that the lane's colour applies to the text alone.
  useColour(colour);
  outtextxy(s.boxTextX[side], s.textRow, text);
  planViewport();
}

void formatMenuLine(char (&buffer)[STRIP_TEXT_SIZE], int16_t demoRunning) {
  std::snprintf(buffer, sizeof buffer, "Men\x81 :  %c oder %c = 1 Spieler, %c = 2 Spieler.  Esc=%s", 'L', 'R', 'B',
                demoRunning ? "Neu" : "DOS");
}

void formatKeyLine(char (&buffer)[STRIP_TEXT_SIZE], const char* keys0, const char* keys1, int16_t computerDrives0,
                   int16_t computerDrives1) {
  // Tested first, so keys0 is shown when both flags are set.
  if (computerDrives1)
    std::snprintf(buffer, sizeof buffer, "Tasten :  %s.  Esc=Neu", keys0);
  else if (computerDrives0)
    std::snprintf(buffer, sizeof buffer, "Tasten :  %s.  Esc=Neu", keys1);
  else
    std::snprintf(buffer, sizeof buffer, "Tasten : Spieler %c:%s, Spieler %c:%s. Esc=Neu", 'L', keys0, 'R', keys1);
}
