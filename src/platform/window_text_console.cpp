#include "platform/window_text_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/sdl_library.h"
#include "platform/window.h"
#include "raster/text_screen.h"
#include "support/console.h"
#include "support/key_input.h"
#include "support/program_exit.h"

namespace {

bool isDevNull(int fd) {
  struct stat stream;
  struct stat null;
  if (fstat(fd, &stream) != 0 || stat("/dev/null", &null) != 0) return false;
  return S_ISCHR(stream.st_mode) && S_ISCHR(null.st_mode) && stream.st_rdev == null.st_rdev;
}

// The last clean-up before the window closes: what the program wrote last
// stays readable until the player has seen it. A message written while a
// graphics mode was open ("Fehler glen 3") is shown on the text screen.
void waitForTheLastKey() {
  if (endSignal() != 0) return;  // asked to end: nobody is there to press a key
  conFlush();
  textScreenShowOverGraphics();
  // Keys typed before the end (the race's own) do not end the wait.
  while (!keyQueueEmpty()) getch();
  getch();  // a key, or the close button (the input then ends at once)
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

bool beginWindowTextConsole(std::string& error) {
  textScreenReset();
  if (!textScreenOpenPresenter(error)) return false;
  consoleUseTextScreen(true);
  // Registered after the text screen's own clean-up, so it runs before the
  // window closes.
  registerCleanup(EXIT_CLOSE_DISPLAY, waitForTheLastKey);
  return true;
}
