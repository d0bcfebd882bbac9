// Graphics that SDL cannot open (a video driver it does not have) end the
// program with the message of the graphics system.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "plan/display_setup.h"
#include "raster/screen.h"

namespace {

TEST(DisplaySetup, GraphicsThatCannotOpenEndTheProgram) {
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to standard output; the check reads the error stream
        setenv("SDL_VIDEODRIVER", "no-such-video-driver", 1);
        screenUseHeadless(false);
        setupGraphics(0);
      },
      ::testing::ExitedWithCode(1), "^ Graphics System Error: .+\n");
}

}  // namespace
