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
#include "track/section_reader.h"
#include "track/track.h"
#include "track/track_check.h"
#include "track/track_geometry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installFailureSeam();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  size_t length = nul != nullptr ? static_cast<size_t>(nul - data) : size;
  // A block of the text's exact size, so that a read past its NUL is caught.
  char* text = static_cast<char*>(std::malloc(length + 1));
  std::memcpy(text, data, length);
  text[length] = '\0';

  resetTrack();
  sectionCursor = text;
  int status = RUN_THROUGH_SEAM({
    readTrack();
    layOutTrack();
    TrackProblem problems[8];
    findTrackProblems(problems, 8);
    closingGap();
  });
  if (status != -1 && status != 1) std::abort();
  // The cursor never leaves the text: at most it stands on its NUL.
  if (sectionCursor < text || sectionCursor > text + length) std::abort();
  std::free(text);
  return 0;
}
