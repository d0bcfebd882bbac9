/*
 * Opens SDL at run time and fills sdl, the table of pointers its functions are called through. The
 * first loadSdl does the work and keeps the outcome, so later calls repeat the same answer, a
 * failure included, without trying again.
 */
#include "platform/sdl_library.h"

#include <dlfcn.h>

SdlLibrary sdl;

namespace {

// The run-time names of SDL 2 (the Debian package libsdl2-2.0-0 has the
// first; a build of SDL's own gives the second as well).
const char* const LIBRARY_NAMES[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

enum class Loaded { NotYet, Yes, No };

struct SdlLoading {
  Loaded loaded = Loaded::NotYet;
  std::string failure;  // why it could not be loaded
};

SdlLoading loading;

std::string missingFunction(const char* name) {
  return std::string("the installed SDL 2 has no ") + name + " (older than SDL " + std::to_string(SDL_MAJOR_VERSION) +
         "." + std::to_string(SDL_MINOR_VERSION) + "." + std::to_string(SDL_PATCHLEVEL) +
         ", which tavo was built with)";
}

}  // namespace

bool loadSdl(std::string& error) {
  if (loading.loaded == Loaded::NotYet) {
    void* library = nullptr;
    for (const char* name : LIBRARY_NAMES) {
      // RTLD_NOW makes unresolved symbols fail here instead of at some later call.
      library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
      if (library != nullptr) break;
    }
    if (library == nullptr) {
      // Describes the last name tried, as each failed dlopen replaces the message.
      const char* why = dlerror();
      loading.failure = std::string("SDL 2 is not installed (") + (why != nullptr ? why : LIBRARY_NAMES[0]) + ")";
      loading.loaded = Loaded::No;
    } else {
      // Filled apart from sdl, whose pointers all stay null when a function is missing.
      SdlLibrary found;
      loading.loaded = Loaded::Yes;
// Runs for each listed function; only the first missing one is reported, because loaded is No from
// then on.
#define TAVO_SDL_RESOLVE(name)                                                \
  found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name)); \
  if (found.name == nullptr && loading.loaded == Loaded::Yes) {               \
    loading.failure = missingFunction(#name);                                 \
    loading.loaded = Loaded::No;                                              \
  }
      TAVO_SDL_FUNCTIONS(TAVO_SDL_RESOLVE)
#undef TAVO_SDL_RESOLVE
      if (loading.loaded == Loaded::Yes) sdl = found;
    }
  }
  if (loading.loaded == Loaded::No) error = loading.failure;
  return loading.loaded == Loaded::Yes;
}
