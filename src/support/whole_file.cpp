/*
 * Reads in blocks of 4096 bytes until fread returns 0, which ferror then tells apart as end or
 * failure.
 */
#include "support/whole_file.h"

#include <cerrno>
#include <cstdio>

bool readWholeFile(const char* path, std::string& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  char buffer[4096];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file) != 0;
  // Saved first, since fclose may change errno.
  const int readError = errno;
  std::fclose(file);
  if (!failed) return true;
  bytes.clear();
  errno = readError != 0 ? readError : EIO;
  return false;
}
