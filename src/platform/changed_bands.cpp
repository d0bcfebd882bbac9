#include "platform/changed_bands.h"

#include <algorithm>
#include <cstring>

namespace {

// The first and last column in from..to where two rows differ, eight
// columns at a time; false when they are the same there.
bool differingColumns(const uint8_t* now, const uint8_t* before, int from, int to, int& first, int& last) {
  if (std::memcmp(now + from, before + from, static_cast<size_t>(to - from + 1)) == 0) return false;
  const auto word = [](const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  };
  first = from;
  while (first + 8 <= to + 1 && word(now + first) == word(before + first)) first += 8;
  while (now[first] == before[first]) ++first;
  last = to;
  while (last - 7 >= first && word(now + last - 7) == word(before + last - 7)) last -= 8;
  while (now[last] == before[last]) --last;
  return true;
}

}  // namespace

int changedBands(const Framebuffer& fb, const DirtyBox& box, std::vector<uint8_t>& shown, Band* bands) {
  int count = 0;
  bool open = false;
  for (int y = box.top; y <= box.bottom; ++y) {
    const uint8_t* now = &fb.pixels[static_cast<size_t>(y) * fb.width];
    uint8_t* before = &shown[static_cast<size_t>(y) * fb.width];
    int first = 0;
    int last = 0;
    if (!differingColumns(now, before, box.left, box.right, first, last)) {
      open = false;
      continue;
    }
    std::memcpy(before + first, now + first, static_cast<size_t>(last - first + 1));
    if (!open && count < MAX_BANDS) {
      bands[count++] = {first, y, last - first + 1, 1};
    } else {
      // The open band grows; after many scattered changes the last band
      // grows over the rest.
      Band& b = bands[count - 1];
      const int right = std::max(b.x + b.w - 1, last);
      b.x = std::min(b.x, first);
      b.w = right - b.x + 1;
      b.h = y - b.y + 1;
    }
    open = true;
  }
  return count;
}

DirtyBox takeDirtyBoxOnScreen(const Framebuffer& fb) {
  const DirtyBox written = takeDirtyBox();
  return DirtyBox{std::max(written.left, 0), std::max(written.top, 0), std::min(written.right, fb.width - 1),
                  std::min(written.bottom, fb.height - 1)};
}
