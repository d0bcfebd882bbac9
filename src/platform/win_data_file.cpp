// The user's files on Windows: the data folder is %APPDATA%\tavo, files are
// locked with LockFileEx and replaced in one step by MoveFileExW.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/data_file.h"
#include "platform/win_text.h"
#include "support/replacing_file.h"

namespace {

constexpr int LOCK_POLL_MS = 20;
constexpr int ASIDE_ATTEMPTS = 1000;

// Must be called straight after the failed call, since it reads GetLastError itself. If Windows
// has no text for the code, the pointer stays null, narrowed turns that into an empty string and
// LocalFree accepts it.
std::string systemReason(const char* what, const std::string& path) {
  wchar_t* text = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string reason = narrowed(text);
  LocalFree(text);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) reason.pop_back();
  return std::string(what) + " " + path + ": " + reason;
}

std::string environment(const wchar_t* name) { return narrowed(_wgetenv(name)); }

bool isFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Answers in errno terms: 0 when the move succeeded, EACCES when access was denied, EIO for any
// other failure. Write-through makes the call return only once the move has reached the disk.
int moveReplacing(const char* from, const char* to) {
  if (MoveFileExW(widened(from).c_str(), widened(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return 0;
  return GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
}

}  // namespace

std::string homeFolder() { return environment(L"USERPROFILE"); }

std::string userDataFolder() {
  const std::string appData = environment(L"APPDATA");
  return appData.empty() ? "" : appData + "\\tavo";
}

// Creates each missing level from the top down. For C:\Users\ann the prefixes are C:, which is
// skipped, then C:\Users, then C:\Users\ann. Starting at 1 keeps a leading separator from giving
// an empty prefix.
bool makeFolders(const std::string& path, std::string& error) {
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at < path.size() && path[at] != '/' && path[at] != '\\') continue;
    const std::string part = path.substr(0, at);
    if (part.size() == 2 && part[1] == ':') continue;  // a drive
    // An existing parent may answer with access denied instead of already exists, so neither stops
    // the walk; the folder check after the loop decides.
    if (!CreateDirectoryW(widened(part).c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS &&
        GetLastError() != ERROR_ACCESS_DENIED) {
      error = systemReason("cannot create", part);
      return false;
    }
  }
  // Also catches a plain file that has the folder's name, and an empty path, for which the loop
  // never runs.
  if (!isFolder(widened(path))) {
    error = "cannot use the folder " + path;
    return false;
  }
  return true;
}

// Creates the file if it is missing and returns its open handle as a number, which the caller must
// give to unlockFile; -1 means failure, with error filled in. The lock is tried before the time is
// checked, so waitMs 0 still gives one try, and 50 gives four, at 0, 20, 40 and 60 ms.
int lockFile(const std::string& path, int waitMs, std::string& error) {
  HANDLE file = CreateFileW(widened(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = systemReason("cannot open", path);
    return -1;
  }
  // Polled, not blocking: a program that holds the lock for good must not
  // stop this one at its end.
  for (int waited = 0;; waited += LOCK_POLL_MS) {
    OVERLAPPED whole = {};
    // Offset zero with the largest length covers the whole file whatever its size, even when it is
    // empty.
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole))
      return static_cast<int>(reinterpret_cast<intptr_t>(file));  // kernel handles fit 32 bits
    if (GetLastError() != ERROR_LOCK_VIOLATION || waited >= waitMs) break;
    Sleep(LOCK_POLL_MS);
  }
  // The message is built before CloseHandle, which could change the last error.
  error = GetLastError() == ERROR_LOCK_VIOLATION ? "another tavo keeps " + path + " locked"
                                                 : systemReason("cannot lock", path);
  CloseHandle(file);
  return -1;
}

// A negative handle is ignored, so a failed lockFile result may be passed in.
void unlockFile(int handle) {
  if (handle < 0) return;
  HANDLE file = reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle));
  OVERLAPPED whole = {};
  UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(file);
}

// A file of exactly maxBytes is still Read. With a limit of 10000, a file of 12000 bytes gives
// 8192, then 12000, and ends as TooLarge. Except after Read, bytes may hold only part of the file
// and must not be used as its content.
FileRead readSmallFile(const std::string& path, size_t maxBytes, std::string& bytes, std::string& error) {
  bytes.clear();
  // Sharing delete access lets another program rename or replace the file while it is being read
  // here.
  HANDLE file = CreateFileW(widened(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    // A missing file is an ordinary answer, so error is left untouched.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return FileRead::Missing;
    error = systemReason("cannot read", path);
    return FileRead::Failed;
  }
  // Names such as NUL open successfully but are devices, not files on a disk.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    error = "not a file: " + path;
    CloseHandle(file);
    return FileRead::Failed;
  }
  char buffer[8192];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      error = systemReason("cannot read", path);
      CloseHandle(file);
      return FileRead::Failed;
    }
    if (got == 0) break;
    bytes.append(buffer, got);
    if (bytes.size() > maxBytes) {
      CloseHandle(file);
      return FileRead::TooLarge;
    }
  }
  CloseHandle(file);
  return FileRead::Read;
}

// Returns the new name, or an empty string with error set. For notes.txt and the suffix .bad it
// tries notes.txt.bad-1, then notes.txt.bad-2, and so on, so files set aside earlier are kept.
std::string setFileAside(const std::string& path, const char* suffix, std::string& error) {
  for (int n = 1; n <= ASIDE_ATTEMPTS; ++n) {
    const std::string aside = path + suffix + "-" + std::to_string(n);
    // Without MOVEFILE_REPLACE_EXISTING: a name that is taken fails.
    if (MoveFileExW(widened(path).c_str(), widened(aside).c_str(), 0)) return aside;
    if (GetLastError() == ERROR_ALREADY_EXISTS || GetLastError() == ERROR_FILE_EXISTS) continue;
    error = systemReason("cannot set aside", path);
    return "";
  }
  error = "no free name to set aside " + path;
  return "";
}

void installFileReplacing() { setRenameOver(moveReplacing); }
