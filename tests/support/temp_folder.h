// A fresh folder for files a test writes (under /tmp; on Windows in the
// working directory, the test's build folder), removed with its
// contents when the test ends.
#pragma once

#include <string>

struct TempFolder {
  explicit TempFolder(const char* prefix = "tavo");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Writes bytes to name inside the folder and returns the file's path.
  std::string write(const std::string& name, const std::string& bytes) const;
  std::string path;
};

// The whole content of a file (empty when it cannot be read).
std::string readWholeFile(const std::string& path);
