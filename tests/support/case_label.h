// Labels of table cases as CTest shows them: the discovered test names carry
// the printed parameter, so it must be unique and free of characters that
// CTest reads as list separators or patterns.
#pragma once

#include <string>

// Letters and digits as they are, every other byte as '_' and two hex digits.
inline std::string caseLabel(const std::string& text) {
  if (text.empty()) return "empty";
  static const char HEX[] = "0123456789ABCDEF";
  std::string label;
  for (char c : text) {
    unsigned char b = static_cast<unsigned char>(c);
    if ((b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
      label += c;
    } else {
      label += '_';
      label += HEX[b >> 4];
      label += HEX[b & 15];
    }
  }
  return label;
}
