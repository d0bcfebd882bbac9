/*
 * Formats once to learn the length, and a second time only when the small buffer was too short.
 */
#include "support/console_format.h"

#include <cstdio>
#include <string>

void formatForConsole(ConsoleWriter write, const char* format, va_list args) {
  char small[512];
  va_list copy;
  // The first vsnprintf uses up args; a second pass needs this copy.
  va_copy(copy, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  if (length < 0) {
    va_end(copy);
    return;
  }
  if (static_cast<size_t>(length) < sizeof small) {
    write(small, static_cast<size_t>(length));
  } else {
    std::string big(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    write(big.data(), static_cast<size_t>(length));
  }
  va_end(copy);
}
