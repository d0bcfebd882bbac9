// The few POSIX file names the ground floor uses, on a system whose C
// runtime lacks them (Windows): each stands for what that runtime does
// instead, so that the callers stay one text. Elsewhere this adds only
// O_BINARY, which POSIX files do not need.
#pragma once

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef _WIN32
#include <io.h>
// Handles are not inherited by the programs we never start, there are no
// controlling terminals, and a named pipe cannot be opened by its path.
constexpr int O_CLOEXEC = 0;
constexpr int O_NOCTTY = 0;
constexpr int O_NONBLOCK = 0;
// The runtime has no symbolic links or sockets in its file types.
#define S_ISLNK(mode) ((void)(mode), false)
#define S_ISSOCK(mode) ((void)(mode), false)
inline int lstat(const char* path, struct stat* st) { return stat(path, st); }
inline int fsync(int fd) { return _commit(fd); }
inline int fchmod(int, mode_t) { return 0; }  // a new file gets the folder's permissions
inline char* realpath(const char* path, char* resolved) { return _fullpath(resolved, path, PATH_MAX); }
// Paths take either slash.
constexpr const char* PATH_SEPARATORS = "/\\";
#else
// Files are bytes everywhere else; on Windows the runtime would change line ends.
constexpr int O_BINARY = 0;
constexpr const char* PATH_SEPARATORS = "/";
#endif
