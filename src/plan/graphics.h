// The graphics layer the drawing calls: the operations of the DOS graphics
// interface the program was written against, with their names, on our own
// indexed framebuffer. Coordinates are pixels relative to the current viewport;
// colours are palette indices.
#pragma once

#include <cstdint>

// Adapter (driver) codes and the modes the program asks for.
constexpr int DRIVER_DETECT = 0;
constexpr int DRIVER_CGA = 1;
constexpr int DRIVER_EGA = 3;
constexpr int DRIVER_IBM8514 = 6;
constexpr int DRIVER_HERCULES = 7;
constexpr int DRIVER_VGA = 9;
constexpr int MODE_CGA_640x200 = 4;
constexpr int MODE_HERCULES_720x348 = 0;
constexpr int MODE_VGA_640x480 = 2;
// Their sizes in pixels; the plan is laid out on exactly these.
constexpr int CGA_640x200_WIDTH = 640, CGA_640x200_HEIGHT = 200;
constexpr int HERCULES_720x348_WIDTH = 720, HERCULES_720x348_HEIGHT = 348;
constexpr int VGA_640x480_WIDTH = 640, VGA_640x480_HEIGHT = 480;

// Result codes of graphresult; 0 is success, failures are negative.
constexpr int GRAPH_OK = 0;
constexpr int GRAPH_NOT_OPEN = -1;
constexpr int GRAPH_NOT_DETECTED = -2;
constexpr int GRAPH_INVALID_DRIVER = -4;
constexpr int GRAPH_INVALID_MODE = -10;
constexpr int GRAPH_ERROR = -11;  // e.g. a viewport outside the screen

constexpr int WRITE_COPY = 0;
constexpr int WRITE_XOR = 1;
constexpr int LINE_SOLID = 0;
constexpr int THICKNESS_NORMAL = 1;
constexpr int THICKNESS_THICK = 3;
constexpr int FILL_EMPTY = 0;  // background colour 0
constexpr int FILL_SOLID = 1;
constexpr int JUSTIFY_LEFT = 0;
constexpr int JUSTIFY_CENTRE = 1;
constexpr int JUSTIFY_TOP = 2;
constexpr int JUSTIFY_RIGHT = 2;   // horizontal
constexpr int JUSTIFY_BOTTOM = 0;  // vertical

struct ArcCoords {
  int x, y;            // centre
  int xstart, ystart;  // first pixel of the latest arc
  int xend, yend;      // last pixel of the latest arc
};

// Makes an adapter driver available; a negative result is a failure.
int registerbgidriver(int driver);
void detectgraph(int* driver, int* mode);
void initgraph(int* driver, int* mode, const char* path);
int graphresult();
const char* grapherrormsg(int code);
void closegraph();
void cleardevice();

void getaspectratio(int* xAspect, int* yAspect);
void setaspectratio(int xAspect, int yAspect);
int getmaxcolor();
int getmaxx();
int getmaxy();

void setcolor(int colour);
int getcolor();
void setwritemode(int mode);
void setlinestyle(int style, unsigned pattern, int thickness);
void setfillstyle(int pattern, int colour);
void setviewport(int left, int top, int right, int bottom, int clip);

void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void bar(int left, int top, int right, int bottom);
// points holds count (x, y) pairs.
void fillpoly(int count, const int* points);
void arc(int x, int y, int startAngle, int endAngle, int radius);
void getarccoords(ArcCoords* coords);
void floodfill(int x, int y, int borderColour);
// The fill of floodfill, held back where it would run out of a rectangle:
// when the seed's region reaches a pixel outside left..right, top..bottom
// (inclusive, viewport pixels, corners in any order) nothing is painted.
constexpr int FLOOD_FILLED = 1;    // the region lay within the rectangle and is filled
constexpr int FLOOD_ESCAPES = 0;   // the region reaches outside it; nothing painted
constexpr int FLOOD_NOTHING = -1;  // no region: the seed is a border pixel or not drawable
int floodfillWithin(int x, int y, int borderColour, int left, int top, int right, int bottom);

void settextjustify(int horizontal, int vertical);
int textheight(const char* text);
int textwidth(const char* text);
void outtextxy(int x, int y, const char* text);

// Shows the framebuffer as it stands and handles the window's events. The
// race calls it once per frame; key polling calls it outside the race.
void presentFrame();
