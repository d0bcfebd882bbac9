#include "temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#ifdef _WIN32
// Windows's runtime has no mkdtemp: a new name in the working directory
// (the test's build folder; the system's temporary folder has a long path,
// and the error reports put a long file name on a line of its own), tried
// until one is free (create_directory fails on a taken one).
TempFolder::TempFolder(const char* prefix) {
  const std::filesystem::path base = std::filesystem::current_path();
  for (unsigned n = static_cast<unsigned>(std::rand()); path.empty(); ++n) {
    const std::filesystem::path candidate = base / (std::string(prefix) + std::to_string(n));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) path = candidate.filename().generic_string();
    if (error) {
      ADD_FAILURE() << "cannot create " << candidate.generic_string() << ": " << error.message();
      return;
    }
  }
}
#else
TempFolder::TempFolder(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) ADD_FAILURE() << "mkdtemp " << pattern;
  path = buffer.data();
}
#endif

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failed removal without throwing, which would end the
  // program from a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& bytes) const {
  std::string file = path + "/" + name;
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) ADD_FAILURE() << "cannot write " << file;
  return file;
}

std::string readWholeFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}
