// The window's title: what the game says outside the original's screen
// (the winner of the last race). Kept while no window is open and given to
// the next one.
#pragma once

#include <string>

// UTF-8. An empty title shows the program's name.
void setWindowTitle(const std::string& utf8);
// What the window itself tells (a picture saved), shown before the game's
// title until either changes.
void setWindowTitleNote(const std::string& utf8);
const std::string& windowTitleText();
