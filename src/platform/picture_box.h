// Where the picture lands in an output of outW x outH pixels: the largest
// 4:3 box that fits, centred, snapped down to a whole multiple of the
// mode's width when that keeps at least nine tenths of it, so that the
// columns stay even. The window lays its surface out by it, and the page its
// canvas (it asks the program: tavoPictureWidth, tavoPictureHeight).
#pragma once

struct PictureBox {
  int x;
  int y;
  int width;
  int height;
};

PictureBox pictureBox(int outW, int outH, int modeWidth);

// Whether a picture of modeWidth x modeHeight in this box must be shown
// smoothly. Enlarged in both directions (a whole multiple or not), pixel
// for pixel is sharp and loses nothing: every pixel of the mode covers at
// least one output pixel. Shrunk in either direction, pixel for pixel would
// drop whole columns or rows (a bar of an E, a dash); blending them into
// their neighbours keeps every stroke visible.
bool pictureBoxSmooth(PictureBox box, int modeWidth, int modeHeight);
