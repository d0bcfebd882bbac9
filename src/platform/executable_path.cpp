// The running program's own file, as the system tells it.
#include <unistd.h>

#include "support/console.h"

const char* executablePath() {
  static char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return nullptr;
  path[length] = '\0';
  return path;
}
