#include "support/program_path.h"

#include <sys/stat.h>

#include <cstring>

#include "support/console.h"

namespace {

// Room for real paths: the directory is never cut short silently.
constexpr size_t PATH_ROOM = 4096;

// The texts the functions return: each lives until its next call.
struct ProgramPaths {
  char directoryField[PATH_ROOM];
  char pathBuffer[PATH_ROOM];
  char installedBuffer[PATH_ROOM];
};

ProgramPaths paths;

constexpr char INSTALLED_FOLDER[] = "share/tavo/";

bool isSeparator(char c) { return c == '\\' || c == ':' || c == '/'; }

bool isFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && !S_ISDIR(info.st_mode);
}

bool isFolder(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// The parent of a directory given with its separator: "/usr/local/bin/"
// gives "/usr/local/", "bin/" gives "". Where the last step is "." or ".."
// or there is none, "../" is added instead. False when it does not fit.
bool parentDirectory(const char* directory, char* out, size_t room) {
  size_t length = std::strlen(directory);
  size_t end = length;
  if (end > 0 && isSeparator(directory[end - 1])) --end;
  size_t start = end;
  while (start > 0 && !isSeparator(directory[start - 1])) --start;
  const size_t step = end - start;
  const bool dots =
      (step == 1 && directory[start] == '.') || (step == 2 && directory[start] == '.' && directory[start + 1] == '.');
  if (step == 0 || dots) {
    if (length + 4 > room) return false;
    std::memcpy(out, directory, length);
    std::memcpy(out + length, "../", 4);
    return true;
  }
  if (start + 1 > room) return false;
  std::memcpy(out, directory, start);
  out[start] = '\0';
  return true;
}

}  // namespace

const char* programDirectory(const char* path) {
  size_t pos = std::strlen(path);
  while (pos > 0 && !isSeparator(path[pos - 1])) --pos;
  if (pos >= PATH_ROOM) pos = 0;  // a directory that does not fit counts as none
  std::memcpy(paths.directoryField, path, pos);
  paths.directoryField[pos] = '\0';
  return paths.directoryField;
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
  std::memcpy(paths.pathBuffer, directory, dirLength);
  std::memcpy(paths.pathBuffer + dirLength, fileName, nameLength + 1);
  return paths.pathBuffer;
}

const char* shippedFilePath(const char* fileName, int argc, char** argv) {
  const char* beside = programFilePath(fileName, argc, argv);
  if (beside == fileName || isFile(beside)) return beside;
  // The directory part of the path beside, whichever way it was found.
  const char* directory = programDirectory(beside);
  char parent[PATH_ROOM];
  if (!parentDirectory(directory, parent, sizeof parent)) return beside;
  const size_t parentLength = std::strlen(parent);
  const size_t folderLength = sizeof INSTALLED_FOLDER - 1;
  const size_t nameLength = std::strlen(fileName);
  if (parentLength + folderLength + nameLength + 1 > PATH_ROOM) return beside;
  std::memcpy(paths.installedBuffer, parent, parentLength);
  std::memcpy(paths.installedBuffer + parentLength, INSTALLED_FOLDER, folderLength + 1);
  // The file can be there only in its folder, and a folder without it is an
  // install that lost its file: the folder alone decides.
  if (!isFolder(paths.installedBuffer)) return beside;
  std::memcpy(paths.installedBuffer + parentLength + folderLength, fileName, nameLength + 1);
  return paths.installedBuffer;
}
