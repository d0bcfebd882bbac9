#include "support/program_path.h"

#include <cstring>

#include "support/console.h"

namespace {

// Room for real paths: the directory is never cut short silently.
constexpr size_t PATH_ROOM = 4096;

char directoryField[PATH_ROOM];
char pathBuffer[PATH_ROOM];

bool isSeparator(char c) { return c == '\\' || c == ':' || c == '/'; }

}  // namespace

const char* programDirectory(const char* path) {
  size_t pos = std::strlen(path);
  while (pos > 0 && !isSeparator(path[pos - 1])) --pos;
  if (pos >= PATH_ROOM) pos = 0;  // a directory that does not fit counts as none
  std::memcpy(directoryField, path, pos);
  directoryField[pos] = '\0';
  return directoryField;
}

const char* programFilePath(const char* fileName, int argc, char** argv) {
  if (argc < 1 || argv == nullptr || argv[0] == nullptr || argv[0][0] == '\0') return fileName;
  const char* programPath = argv[0];
  const char* directory = programDirectory(programPath);
  if (directory[0] == '\0') {
    // Found through PATH: argv[0] says nothing about where the file lies.
    const char* real = executablePath();
    if (real != nullptr) directory = programDirectory(real);
  }
  size_t dirLength = std::strlen(directory);
  size_t nameLength = std::strlen(fileName);
  if (dirLength + nameLength + 1 > PATH_ROOM) return fileName;
  std::memcpy(pathBuffer, directory, dirLength);
  std::memcpy(pathBuffer + dirLength, fileName, nameLength + 1);
  return pathBuffer;
}
