// The environment of the test's own process, set and cleared with the same
// calls everywhere: Windows's runtime has _putenv_s (an empty value clears
// the variable) where POSIX has setenv and unsetenv.
#pragma once

#include <stdlib.h>

#ifdef _WIN32
inline int setenv(const char* name, const char* value, int overwrite) {
  if (overwrite == 0 && getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
// The folder whose "tavo" holds the user's records (%APPDATA%\tavo there).
constexpr const char* USER_DATA_VARIABLE = "APPDATA";
#else
constexpr const char* USER_DATA_VARIABLE = "XDG_DATA_HOME";
#endif
