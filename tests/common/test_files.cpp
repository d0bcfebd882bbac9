/*
 * Whole files are read and written as raw bytes in binary mode, so CRLF line ends survive on every
 * system.
 */
#include "test_files.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string shippedDatabase() { return std::string(TAVO_SOURCE_DIR) + "/data/TAVO.GB1"; }

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

bool endsWith(const std::string& text, const std::string& tail) {
  // The size check comes first, because the subtraction would wrap around for a tail longer than
  // the text.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
