#include "platform/picture_box.h"

namespace {

// A snapped box must keep at least this many tenths of the width that fits.
constexpr int SNAP_KEEPS_TENTHS = 9;

}  // namespace

PictureBox pictureBox(int outW, int outH, int modeWidth) {
  int w = outW;
  int h = outW * 3 / 4;
  if (h > outH) {
    h = outH;
    w = outH * 4 / 3;
  }
  if (modeWidth > 0 && w >= modeWidth) {
    const int snapped = w / modeWidth * modeWidth;
    if (snapped * 10 >= w * SNAP_KEEPS_TENTHS) {
      w = snapped;
      h = snapped * 3 / 4;
    }
  }
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

bool pictureBoxSmooth(PictureBox box, int modeWidth, int modeHeight) {
  return box.width < modeWidth || box.height < modeHeight;
}
