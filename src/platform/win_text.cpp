/*
 * Converts text between UTF-8 and UTF-16. Both directions ask Windows for the length first, then
 * convert into a string of that size; a failed conversion gives an empty string.
 */
#include "platform/win_text.h"

#include <windows.h>

std::wstring widened(const std::string& utf8) {
  if (utf8.empty()) return L"";
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
  return wide;
}

std::string narrowed(const wchar_t* utf16) {
  // Null is accepted, so results of _wgetenv can be passed directly.
  if (utf16 == nullptr || utf16[0] == L'\0') return "";
  const int length = WideCharToMultiByte(CP_UTF8, 0, utf16, -1, nullptr, 0, nullptr, nullptr);
  // The length includes the terminating zero, so 1 means no text and 0 means failure.
  if (length <= 1) return "";
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16, -1, text.data(), length, nullptr, nullptr);
  text.resize(static_cast<size_t>(length - 1));  // without the terminating zero
  return text;
}
