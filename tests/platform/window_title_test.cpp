// The window's title, where the game tells what the original's screen has
// no room for (the winner of a race): kept while no window is open, given
// to the next window, changed in the open one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "plan/graphics.h"
#include "platform/window_internal.h"
#include "platform/window_title.h"
#include "raster/screen.h"
#include "support/key_input.h"

namespace {

class WindowTitle : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    keyQueueReset();
    screenUseHeadless(false);
    screenSetScale(1);
  }
  void TearDown() override {
    closegraph();
    screenUseHeadless(true);
    setWindowTitle("");
    keyQueueReset();
  }
  void open() {
    int driver = DRIVER_VGA;
    int mode = MODE_VGA_640x480;
    initgraph(&driver, &mode, "");
    ASSERT_EQ(graphresult(), GRAPH_OK) << SDL_GetError();
    ASSERT_NE(windowHandle(), nullptr);
  }
};

TEST_F(WindowTitle, ReachesTheWindowOpenOrNot) {
  setWindowTitle("tavo - Bahn 1, Rennen 1 - Sieger: links (Spieler), 4.0 s vor rechts nach Runde 9");
  open();
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()),
               "tavo - Bahn 1, Rennen 1 - Sieger: links (Spieler), 4.0 s vor rechts nach Runde 9");
  setWindowTitle("tavo - Bahn 2, Rennen 2 - Sieger: rechts (Computer), 3 Runden vor links \xC3\xBC");
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()),
               "tavo - Bahn 2, Rennen 2 - Sieger: rechts (Computer), 3 Runden vor links \xC3\xBC");
  setWindowTitle("");
  EXPECT_STREQ(SDL_GetWindowTitle(windowHandle()), "tavo") << "an empty title shows the program's name";
}

}  // namespace
