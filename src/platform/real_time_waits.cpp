/*
 * Reads a shortened wait from the environment, falling back to the real one.
 */
#include "platform/real_time_waits.h"

#include <cerrno>
#include <cstdlib>

int realTimeWait(const char* variable, int realValue) {
  const char* text = std::getenv(variable);
  // strtol alone would also accept leading blanks and a sign.
  if (text == nullptr || *text < '0' || *text > '9') return realValue;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value > realValue) return realValue;
  return static_cast<int>(value);
}
