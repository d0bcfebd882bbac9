#include "platform/last_text_wait.h"

#include "raster/graphics_state.h"
#include "raster/text_screen.h"
#include "support/console.h"
#include "support/key_codes.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

// How far a key scrolls the text screen back (towards the oldest line), 0
// for a key that ends the wait. A page keeps one line of the last in view.
int scrollOfKey(int code, int second) {
  if (code != KEY_EXTENDED) return 0;
  switch (second) {
    case KEY_UP: return 1;
    case KEY_DOWN: return -1;
    case KEY_PAGE_UP: return TEXT_ROWS - 1;
    case KEY_PAGE_DOWN: return -(TEXT_ROWS - 1);
    default: return 0;
  }
}

}  // namespace

bool waitOverTheLastText() {
  if (endSignal() != 0) return false;  // asked to end: nobody is there to press a key
  conFlush();
  textScreenSetNote(LAST_TEXT_NOTE);
  textScreenShowOverGraphics();
  // Keys typed before the end (the race's own) do not end the wait. When
  // the input had ended before (the window closed: in the race closing
  // counts as Esc), the last text never showed.
  bool closedBefore = false;
  while (!keyQueueEmpty()) closedBefore = getch() == KEY_INPUT_CLOSED;
  closedBefore = closedBefore || (kbhit() != 0 && keyQueueEmpty() != 0);
  if (closedBefore) return false;
  // A key, or the end of input (the close button); a signal ends the wait
  // too, unseen. The paging keys page and wait on.
  for (;;) {
    const int code = getch();
    const int lines = scrollOfKey(code, code == KEY_EXTENDED ? getch() : 0);
    if (lines == 0) break;
    textScreenScroll(lines);
    textScreenShow();
  }
  return endSignal() == 0;
}

bool textScreenWheel(int notches) {
  if (gfx.open || !textScreenPresented() || notches == 0) return false;
  textScreenScroll(WHEEL_LINES_PER_NOTCH * notches);
  textScreenRefresh();
  return true;
}
