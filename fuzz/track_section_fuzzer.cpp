// The track section reader, the geometry and the track checks on any
// section text (the input up to its first NUL, handed over as the loader
// hands a section over: the text after the key line and the two free
// lines). A fatal failure ("Fehler lesezahl", "Fehler glen", "Teil ...
// nicht gefunden") ends the input with status 1; nothing reads outside the
// text or the part table, and no arithmetic is undefined.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "failure_seam.h"
#include "plan/plan_fit.h"
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_check.h"
#include "track/track_geometry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installFailureSeam();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char* text = sectionTextFromInput(data, size);

  resetTrack();
  sectionCursor = text;
  int status = runThroughSeam([] {
    readTrack();
    layOutTrack();
    TrackProblem problems[8];
    findTrackProblems(problems, 8);
    findPlanFitProblems(problems, 8);
    closingGap();
  });
  if (status != -1 && status != 1) std::abort();
  // The cursor never leaves the text: at most it stands on its NUL.
  if (sectionCursor < text || sectionCursor > text + std::strlen(text)) std::abort();
  std::free(text);
  return 0;
}
