#include "support/replacing_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/system_compat.h"

namespace {

constexpr int TEMPORARY_TRIES = 100;

void fail(ReplacingFile& file, int error) {
  if (file.error == 0) file.error = error != 0 ? error : EIO;
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.find_last_of(PATH_SEPARATORS);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.find_last_of(PATH_SEPARATORS);
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a path leads to: a symbolic link is followed, so that the link
// stays and its target gets the new contents.
std::string targetOf(const char* path) {
  char resolved[PATH_MAX];
  struct stat link;
  if (lstat(path, &link) == 0 && S_ISLNK(link.st_mode) && realpath(path, resolved) != nullptr) return resolved;
  return path;
}

// The temporary files' name beside the target: "NAME.partial", then
// "NAME.partial-N" when that is taken.
std::string temporaryBase(const std::string& target) { return directoryOf(target) + "/" + nameOf(target) + ".partial"; }

// The file renamed into place without replacing one that exists.
int placeWithoutReplacing(const std::string& from, const std::string& to) {
#ifdef _WIN32
  // The runtime's rename never replaces a file.
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
#else
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  // A file system without that kind of rename: a hard link fails as well
  // when the name is taken.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  // Nor hard links (a FAT stick; the page's memory file system, which no
  // other program shares): the name is checked, then renamed into place.
  if (errno != EPERM && errno != EMLINK && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  struct stat taken;
  if (lstat(to.c_str(), &taken) == 0) return EEXIST;
  if (rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
#endif
}

int renameOverWithRename(const char* from, const char* to) { return std::rename(from, to) == 0 ? 0 : errno; }

struct Replacing {
  RenameOver renameOver = renameOverWithRename;
};

Replacing replacing;

}  // namespace

bool replacingFileOpen(ReplacingFile& file, const char* path, bool noReplace) {
  file = ReplacingFile{};
  file.path = path != nullptr ? path : "";
  if (file.path.empty()) {
    fail(file, ENOENT);
    return false;
  }
  file.target = targetOf(path);
  file.noReplace = noReplace;
  struct stat existing;
  const bool exists = stat(file.target.c_str(), &existing) == 0;
  if (exists && noReplace) {
    fail(file, EEXIST);
    return false;
  }
  if (exists && !S_ISREG(existing.st_mode)) {
    if (S_ISDIR(existing.st_mode)) {
      fail(file, EISDIR);
      return false;
    }
    // A device or a FIFO: written in place, as a stream.
    const int fd = open(file.target.c_str(), O_WRONLY | O_BINARY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 || (file.file = fdopen(fd, "wb")) == nullptr) {
      fail(file, errno);
      if (fd >= 0) close(fd);
      return false;
    }
    return true;
  }
  // The temporary file beside the target: "NAME.partial", or with a number
  // when another run (or one that was killed) left that name.
  const std::string base = temporaryBase(file.target);
  for (int n = 1; n <= TEMPORARY_TRIES; ++n) {
    const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      fail(file, errno);
      return false;
    }
    // The new file keeps the permissions of the one it replaces.
    if (exists) fchmod(fd, existing.st_mode & 07777);
    file.file = fdopen(fd, "wb");
    if (file.file == nullptr) {
      fail(file, errno);
      close(fd);
      unlink(name.c_str());
      return false;
    }
    file.temporary = name;
    return true;
  }
  fail(file, EEXIST);
  return false;
}

bool replacingFileWrite(ReplacingFile& file, const void* bytes, size_t size) {
  if (file.file == nullptr || file.error != 0) return false;
  if (size > 0 && std::fwrite(bytes, 1, size, file.file) != size) {
    fail(file, errno);
    return false;
  }
  if (std::fflush(file.file) != 0) {
    fail(file, errno);
    return false;
  }
  return true;
}

bool replacingFileWrite(ReplacingFile& file, const std::string& text) {
  return replacingFileWrite(file, text.data(), text.size());
}

bool replacingFileComplete(ReplacingFile& file) {
  if (file.file == nullptr) {
    if (file.error == 0 && !file.complete) fail(file, EBADF);
    return file.error == 0 && file.complete;
  }
  if (file.error == 0 && std::fflush(file.file) != 0) fail(file, errno);
  // On the disk before the rename, so that the new name never shows an
  // empty or half-written file after a crash of the system.
  if (file.error == 0 && !file.temporary.empty() && fsync(fileno(file.file)) != 0) fail(file, errno);
  if (std::fclose(file.file) != 0) fail(file, errno);
  file.file = nullptr;
  file.complete = file.error == 0;
  return file.complete;
}

bool replacingFileCommit(ReplacingFile& file) {
  const bool complete = replacingFileComplete(file);
  if (file.temporary.empty()) return complete;
  if (complete) {
    if (file.noReplace) {
      const int error = placeWithoutReplacing(file.temporary, file.target);
      if (error != 0) fail(file, error);
    } else if (const int error = replacing.renameOver(file.temporary.c_str(), file.target.c_str()); error != 0) {
      fail(file, error);
    }
  }
  if (file.error != 0) {
    unlink(file.temporary.c_str());
    return false;
  }
  file.temporary.clear();
  return true;
}

void replacingFileAbandon(ReplacingFile& file) {
  if (file.file != nullptr) std::fclose(file.file);
  file.file = nullptr;
  if (!file.temporary.empty()) unlink(file.temporary.c_str());
  file.temporary.clear();
}

void replacingFileRemoveLeftovers(const char* path) {
  const std::string base = temporaryBase(targetOf(path));
  unlink(base.c_str());
  for (int n = 2; n <= TEMPORARY_TRIES; ++n) unlink((base + "-" + std::to_string(n)).c_str());
}

void setRenameOver(RenameOver rename) { replacing.renameOver = rename != nullptr ? rename : renameOverWithRename; }

std::string replacingFileReason(const ReplacingFile& file) {
  return file.path + ": " + std::strerror(file.error != 0 ? file.error : EIO);
}
