/*
 * Gives the running program's own path in UTF-8, held in a static string so that the returned
 * pointer outlives the call.
 */
#include <windows.h>

#include <string>

#include "platform/executable_path.h"
#include "platform/win_text.h"

const char* systemExecutablePath() {
  static std::string path;
  wchar_t wide[32768];
  const DWORD length = GetModuleFileNameW(nullptr, wide, sizeof wide / sizeof wide[0]);
  // A length that fills the buffer means the path was cut short.
  if (length == 0 || length >= sizeof wide / sizeof wide[0]) return nullptr;
  path = narrowed(wide);
  return path.empty() ? nullptr : path.c_str();
}
