/*
 * Opens SDL 2 at run time and fills the table of function pointers through which the platform
 * calls it. The first loadSdl call does the work and records the outcome. Later calls only repeat
 * it, success or the same failure text, without trying again.
 */
#include "platform/sdl_library.h"

#include <dlfcn.h>

SdlLibrary sdl;

namespace {

// The run-time names of SDL 2 (the Debian package libsdl2-2.0-0 has the
// first; a build of SDL's own gives the second as well).
const char* const LIBRARY_NAMES[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

enum class Loaded { NotYet, Yes, No };

Loaded loaded = Loaded::NotYet;
std::string failure;

std::string missingFunction(const char* name) {
  return std::string("the installed SDL 2 has no ") + name + " (older than SDL " + std::to_string(SDL_MAJOR_VERSION) +
         "." + std::to_string(SDL_MINOR_VERSION) + "." + std::to_string(SDL_PATCHLEVEL) +
         ", which tavo was built with)";
}

}  // namespace

bool loadSdl(std::string& error) {
  if (loaded == Loaded::NotYet) {
    void* library = nullptr;
    for (const char* name : LIBRARY_NAMES) {
      library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (library != nullptr) break;
    }
    if (library == nullptr) {
      const char* why = dlerror();
      failure = std::string("SDL 2 is not installed (") + (why != nullptr ? why : LIBRARY_NAMES[0]) + ")";
      loaded = Loaded::No;
    } else {
      // Filled aside and copied to sdl only when every name was found, so a partly filled table
      // never gets there.
      SdlLibrary found;
      // Provisional: the first name not found turns this to No, and the test for Yes in the macro
      // then keeps later misses from replacing its message.
      loaded = Loaded::Yes;
#define TAVO_SDL_RESOLVE(name)                                                \
  found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name)); \
  if (found.name == nullptr && loaded == Loaded::Yes) {                       \
    failure = missingFunction(#name);                                         \
    loaded = Loaded::No;                                                      \
  }
      TAVO_SDL_FUNCTIONS(TAVO_SDL_RESOLVE)
#undef TAVO_SDL_RESOLVE
      if (loaded == Loaded::Yes) sdl = found;
    }
  }
  if (loaded == Loaded::No) error = failure;
  return loaded == Loaded::Yes;
}
