/*
 * Saves the screen as a numbered picture and reports the path or the reason for failure on the
 * error stream and as a title note.
 */
#include "platform/window_picture.h"

#include <cstdio>
#include <string>

#include "platform/pictures_folder.h"
#include "platform/window_title.h"
#include "raster/screen.h"

void saveWindowPicture() {
  std::string error;
  const std::string& folder = pictureFolder();
  const std::string path = screenSaveNumberedPicture(folder.c_str(), error);
  // An empty path is the sign of failure; only then is error reported.
  if (path.empty()) {
    std::fprintf(stderr, "\ntavo: cannot save a picture in %s: %s\n",
                 folder == "." ? "the working directory" : folder.c_str(), error.c_str());
    setWindowTitleNote("Bild nicht gespeichert: " + error);
  } else {
    std::fprintf(stderr, "\ntavo: picture saved as %s\n", path.c_str());
    setWindowTitleNote("Bild gespeichert: " + path);
  }
}
