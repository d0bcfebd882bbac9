// The builder's section writer against the game's reader on any section
// text (the input up to its first NUL, from its key line): a section that
// reads into a draft is written and read again into the same draft, so
// that opening a track in the builder and saving it never changes it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "builder/track_draft.h"
#include "failure_seam.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  installFailureSeam();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char* text = sectionTextFromInput(data, size);
  TrackDraft first;
  if (draftFromSection(text, &first)) {
    const std::string written = sectionLoadedText(first, '1');
    TrackDraft again;
    if (!draftFromSection(written.c_str(), &again)) std::abort();
    if (!draftsEqual(first, again)) std::abort();
  }
  std::free(text);
  return 0;
}
