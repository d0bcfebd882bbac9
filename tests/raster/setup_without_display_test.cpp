// Graphics asked for where SDL finds no display (no X server, no driver):
// detection and opening fail with a message, and nothing breaks after.
#include <cstdlib>
#include <string>

#include "graphics_fixture.h"
#include "raster/screen.h"

namespace {

class WithoutADisplay : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    savedDisplay = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    if (*GetParam() != '\0')
      setenv("SDL_VIDEODRIVER", GetParam(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");  // SDL would fall back to a driver that shows nothing
    screenUseHeadless(false);
  }
  void TearDown() override {
    closegraph();
    if (!savedDisplay.empty()) setenv("DISPLAY", savedDisplay.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    screenUseHeadless(true);
  }
  std::string savedDisplay;
};

TEST_P(WithoutADisplay, DetectionAndOpeningFailWithAMessage) {
  int driver = 0;
  int mode = 0;
  detectgraph(&driver, &mode);
  EXPECT_LT(driver, 0);
  driver = DRIVER_DETECT;
  mode = 0;
  initgraph(&driver, &mode, "");
  const int code = graphresult();
  EXPECT_LT(code, 0);
  EXPECT_EQ(graphresult(), GRAPH_OK);  // reading the code resets it
  const std::string message = grapherrormsg(code);
  EXPECT_NE(message.find("screen"), std::string::npos) << message;
  // A forced mode fails the same way.
  driver = DRIVER_CGA;
  mode = MODE_CGA_640x200;
  initgraph(&driver, &mode, "");
  EXPECT_LT(graphresult(), 0);
  // Nothing is drawn and nothing breaks while graphics are not open.
  line(0, 0, 10, 10);
  floodfill(1, 1, 15);
  outtextxy(0, 0, "x");
  presentFrame();
}

INSTANTIATE_TEST_SUITE_P(Drivers, WithoutADisplay, ::testing::Values("x11", ""),
                         [](const auto& param) { return *param.param != '\0' ? "X11Requested" : "NoneRequested"; });

}  // namespace
