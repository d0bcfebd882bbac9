/*
 * Composes the window title from the game's text and an optional note, keeps the result and passes
 * it to the window on each change.
 */
#include "platform/window_title.h"

#include "platform/window.h"

namespace {

struct WindowTitle {
  std::string game = "tavo";  // what the game says
  std::string note;           // what the window itself said last
  std::string shown = "tavo";
};

WindowTitle title;

void showTitle() {
  title.shown = title.note.empty() ? title.game : title.note + " - " + title.game;
  windowShowTitle(title.shown);
}

}  // namespace

void setWindowTitle(const std::string& utf8) {
  title.game = utf8.empty() ? "tavo" : utf8;
  // A new game title drops the note, while a new note keeps the game title.
  title.note.clear();
  showTitle();
}

void setWindowTitleNote(const std::string& utf8) {
  title.note = utf8;
  showTitle();
}

const std::string& windowTitleText() { return title.shown; }
