#include "platform/pictures_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "platform/data_file.h"

namespace {

// Far beyond any list of user folders; a larger file is not one.
constexpr size_t USER_DIRS_MAX_BYTES = 1 << 20;

struct PictureSettings {
  std::string folder = ".";
};

PictureSettings pictures;

bool isFolder(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The value of XDG_PICTURES_DIR="..." in one line of user-dirs.dirs, with
// $HOME put in; "" for a line that is not it or a value the format does
// not allow (only "$HOME/..." and absolute paths, no other variables).
std::string picturesLineValue(const std::string& line, const std::string& home) {
  const std::string key = "XDG_PICTURES_DIR=\"";
  size_t at = line.find_first_not_of(" \t");
  if (at == std::string::npos || line.compare(at, key.size(), key) != 0) return "";
  std::string value;
  bool closed = false;
  for (size_t i = at + key.size(); i < line.size() && !closed; ++i) {
    if (line[i] == '"') {
      closed = true;
    } else {
      if (line[i] == '\\' && i + 1 < line.size()) ++i;  // an escaped character stands for itself
      value += line[i];
    }
  }
  if (!closed || value.empty()) return "";
  if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
    return home.empty() ? "" : home + value.substr(5);
  return value[0] == '/' ? value : "";
}

}  // namespace

std::string picturesFolder() {
  const std::string home = homeFolder();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string configFolder = config != nullptr && config[0] == '/' ? config
                                   : home.empty()                        ? ""
                                                                         : home + "/.config";
  if (!configFolder.empty()) {
    std::string dirs, found, error;
    if (readSmallFile(configFolder + "/user-dirs.dirs", USER_DIRS_MAX_BYTES, dirs, error) != FileRead::Read)
      dirs.clear();
    for (size_t at = 0; at < dirs.size();) {
      const size_t end = std::min(dirs.find('\n', at), dirs.size());
      const std::string value = picturesLineValue(dirs.substr(at, end - at), home);
      if (!value.empty()) found = value;  // the last assignment counts, as in the shell
      at = end + 1;
    }
    if (isFolder(found)) return found;
  }
  return home;
}

void setPictureFolder(const std::string& folder) { pictures.folder = folder.empty() ? "." : folder; }

const std::string& pictureFolder() { return pictures.folder; }
