// Where F12 puts its pictures. Started from a terminal, the working
// directory, where the player is; from a desktop launcher, whose working
// directory nobody chose, the user's pictures folder.
#pragma once

#include <string>

// XDG_PICTURES_DIR of the user's user-dirs.dirs ($XDG_CONFIG_HOME, else
// ~/.config), read as xdg-user-dir reads it ("$HOME/..." or an absolute
// path), when that folder exists; else the home folder; "" when no home
// is known.
std::string picturesFolder();

// The folder F12 saves into: "." (the working directory) until the front
// end, seeing a desktop launch, sets picturesFolder().
void setPictureFolder(const std::string& folder);
const std::string& pictureFolder();
