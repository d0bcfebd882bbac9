#include "platform/data_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/user_folder_ready.h"

namespace {

constexpr int LOCK_POLL_MS = 20;
constexpr int ASIDE_ATTEMPTS = 1000;

std::string reason(const char* what, const std::string& path) {
  return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// A dangling symbolic link counts as existing, and so does a path that cannot be examined, so
// setFileAside passes over such names.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

std::string homeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') {
    const struct passwd* user = getpwuid(getuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  return home != nullptr ? home : "";
}

std::string userDataFolder() {
  awaitUserDataFolder();
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The base directory rules take only absolute paths; others are ignored.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/tavo";
  const std::string home = homeFolder();
  if (home.empty()) return "";
  return home + "/.local/share/tavo";
}

bool makeFolders(const std::string& path, std::string& error) {
  // Each prefix is created in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 skips the root's
  // slash, which would give an empty part.
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/') continue;
    const std::string part = path.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = reason("cannot create", part);
      return false;
    }
  }
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (errno == 0) errno = ENOTDIR;
    error = reason("cannot use the folder", path);
    return false;
  }
  return true;
}

int lockFile(const std::string& path, int waitMs, std::string& error) {
  // Never through a link: a link in its place would have the lock created
  // wherever it points, outside the folder.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0) {
    error = errno == ELOOP ? path + " is a symbolic link, which tavo does not follow" : reason("cannot open", path);
    return -1;
  }
  // Polled, not blocking: a program that holds the lock for good must not
  // stop this one at its end.
  for (int waited = 0;; waited += LOCK_POLL_MS) {
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= waitMs) break;
    usleep(LOCK_POLL_MS * 1000);
  }
  error = errno == EWOULDBLOCK ? "another tavo keeps " + path + " locked" : reason("cannot lock", path);
  close(fd);
  return -1;
}

void unlockFile(int handle) {
  if (handle < 0) return;
  flock(handle, LOCK_UN);
  close(handle);
}

FileRead readSmallFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
  bytes.clear();
  // A link is followed (dotfile managers keep such files elsewhere); a FIFO
  // in its place must not block the open.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return FileRead::Missing;
    error = reason("cannot read", path);
    return FileRead::Failed;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (errno == 0) errno = EISDIR;
    error = "not a file: " + path;
    close(fd);
    return FileRead::Failed;
  }
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = reason("cannot read", path);
      close(fd);
      return FileRead::Failed;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) {
      close(fd);
      return FileRead::TooLarge;
    }
  }
  close(fd);
  return FileRead::Read;
}

// The C library's rename replaces a file in one step here.
void installFileReplacing() {}

std::string setFileAside(const std::string& path, const char* suffix, std::string& error) {
  for (int n = 1; n <= ASIDE_ATTEMPTS; ++n) {
    // Suffix ".bad" turns "x" into "x.bad-1", or "x.bad-2" if that is taken.
    const std::string aside = path + suffix + "-" + std::to_string(n);
    if (exists(aside)) continue;
    if (rename(path.c_str(), aside.c_str()) == 0) return aside;
    error = reason("cannot set aside", path);
    return "";
  }
  error = "no free name to set aside " + path;
  return "";
}
