// How the program was started, on a system with SDL: from a terminal, or
// from a desktop launcher with standard input on /dev/null.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sdl_library.h"
#include "platform/window.h"
#include "platform/window_text_console.h"

namespace {

bool isDevNull(int fd) {
  struct stat stream;
  struct stat null;
  if (fstat(fd, &stream) != 0 || stat("/dev/null", &null) != 0) return false;
  return S_ISCHR(stream.st_mode) && S_ISCHR(null.st_mode) && stream.st_rdev == null.st_rdev;
}

}  // namespace

bool startedWithoutTerminal() {
  const int saved = errno;
  const bool result = isDevNull(STDIN_FILENO) && !isatty(STDOUT_FILENO);
  errno = saved;  // the error report must not see what these calls left
  return result;
}

bool displayPresent() {
  if (!windowAvailable()) return false;
  const char* driver = sdl.SDL_GetCurrentVideoDriver();  // loaded: the window is available
  return driver != nullptr && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}
