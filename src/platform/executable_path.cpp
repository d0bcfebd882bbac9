/*
 * Asks Linux for the /proc/self/exe link; readlink adds no terminator, hence one byte spare.
 */
#include "platform/executable_path.h"

#include <unistd.h>

const char* systemExecutablePath() {
  static char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return nullptr;
  path[length] = '\0';
  return path;
}
