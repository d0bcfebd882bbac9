/*
 * Compares a test's text with a stored file byte for byte, or overwrites that file when the
 * environment asks for it. The rewrite branch returns before any comparison, so such a run reports
 * just a failed write. On a mismatch a single failure names the first differing line.
 */
#include "golden.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

bool goldenRewriteRequested() {
  const char* value = std::getenv("TAVO_UPDATE_GOLDEN");
  return value != nullptr && std::string(value) == "1";
}

std::string goldenPath(const std::string& area, const std::string& name) {
  return std::string(TAVO_SOURCE_DIR) + "/tests/" + area + "/golden/" + name;
}

namespace {

// A line as it can be read in a failure message.
std::string visible(const std::string& line) {
  std::string shown;
  for (unsigned char c : line) {
    // The backslash is escaped too, so a literal \x41 in the text cannot be mistaken for an
    // escaped byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      shown += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      shown += code;
    }
  }
  return shown;
}

// The line that starts at offset (without its line feed).
std::string lineAt(const std::string& text, size_t offset) {
  const size_t end = text.find('\n', offset);
  return text.substr(offset, end == std::string::npos ? std::string::npos : end - offset);
}

}  // namespace

void expectMatchesGoldenText(const std::string& path, const std::string& text) {
  if (goldenRewriteRequested()) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    ASSERT_TRUE(out.good()) << "cannot write the golden " << path;
    return;
  }
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "missing golden " << path << " (TAVO_UPDATE_GOLDEN=1 writes it; review it before committing)";
  std::stringstream stored;
  stored << in.rdbuf();
  const std::string want = stored.str();
  if (want == text) return;
  // The first differing byte, shown with its line and column rather than as
  // two walls of text.
  size_t at = 0;
  while (at < want.size() && at < text.size() && want[at] == text[at]) ++at;
  const size_t lineStart = at == 0 ? 0 : want.rfind('\n', at - 1) + 1;
  size_t line = 1;
  for (size_t i = 0; i < lineStart; ++i) line += want[i] == '\n';
  ADD_FAILURE() << path << ": line " << line << " column " << at - lineStart + 1 << " differs"
                << " (" << want.size() << " bytes expected, " << text.size() << " produced)\n"
                << "want " << visible(lineAt(want, lineStart)) << "\n"
                << "got  " << visible(lineAt(text, lineStart));
}
