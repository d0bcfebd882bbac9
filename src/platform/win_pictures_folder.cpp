// Where F12 puts its pictures on Windows: the working directory from a
// console, the user's Pictures folder when started from Explorer.
#include <shlobj.h>
#include <windows.h>

#include "platform/pictures_folder.h"
#include "platform/win_text.h"

namespace {

struct PictureSettings {
  std::string folder = ".";
};

PictureSettings pictures;

}  // namespace

std::string picturesFolder() {
  wchar_t* path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &path) == S_OK) folder = narrowed(path);
  CoTaskMemFree(path);
  if (!folder.empty()) return folder;
  const wchar_t* profile = _wgetenv(L"USERPROFILE");
  return narrowed(profile);
}

void setPictureFolder(const std::string& folder) { pictures.folder = folder.empty() ? "." : folder; }

const std::string& pictureFolder() { return pictures.folder; }
