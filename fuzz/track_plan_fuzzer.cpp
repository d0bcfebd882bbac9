// A track section all the way to the drawn plan, as the program shows it:
// read, laid out and drawn on the headless VGA screen. Whatever numbers a
// database holds, the drawing stays on its framebuffer and its arithmetic
// stays defined (a plan far off the screen is simply not seen).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "failure_seam.h"
#include "plan/display_setup.h"
#include "plan/plan_coords.h"
#include "plan/text_strip.h"
#include "plan/track_drawing.h"
#include "raster/screen.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_geometry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installFailureSeam();
  screenUseHeadless(true);
  initAngleTable();
  setupGraphics('v');
  drawStatusLine("Rennbahn");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char* text = sectionTextFromInput(data, size);

  resetTrack();
  sectionCursor = text;
  int status = runThroughSeam([] {
    readTrack();
    layOutTrack();
    drawPlan();
  });
  if (status != -1 && status != 1) std::abort();
  std::free(text);
  return 0;
}
