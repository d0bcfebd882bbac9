/*
 * Prepares the process for fuzz targets that run the program's code, and turns their raw input
 * bytes into NUL-terminated texts.
 */
#include "failure_seam.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/console.h"
#include "support/key_input.h"

void installFailureSeam() {
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  // The buffer of stdout comes to life here, not inside a measured input.
  conWrite("\n");
  conFlush();
  keyQueueClose();
}

char* sectionTextFromInput(const uint8_t* data, size_t size) {
  const uint8_t* nul = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  // The bytes 41 00 42 give length 1 and a block of two bytes.
  size_t length = nul != nullptr ? static_cast<size_t>(nul - data) : size;
  char* text = static_cast<char*>(std::malloc(length + 1));
  if (length > 0) std::memcpy(text, data, length);
  text[length] = '\0';
  return text;
}
