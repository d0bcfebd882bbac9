// The last wait of a run on the text screen, the window's and the page's:
// the program's last text stays shown, with a note of ours below it, and
// all that left the screen can be paged back to until a key ends the wait.
#pragma once

// Our own line below the program's last text (code page 437): the run
// waits for a key, which nothing on the original's screen said.
constexpr const char* LAST_TEXT_NOTE =
    "Taste dr\x81"
    "cken zum Beenden \xFA Bild\x18/Bild\x19, \x18/\x19, Mausrad: bl\x84ttern";

// How many lines a notch of the mouse wheel pages.
constexpr int WHEEL_LINES_PER_NOTCH = 3;

// Shows the text screen (over a graphics mode still open) with the note
// below the last text and waits for a key: Page Up and Page Down page by a
// screen less a line, the up and down arrows by a line, and any other key
// ends the wait, as the end of input and an ending signal do. Keys typed
// before it do not end it; when the input had ended already, nobody is
// there and it does not wait. True when the player ended it.
bool waitOverTheLastText();

// The wheel turned by notches on the text screen (> 0 away from the
// player: back towards the oldest line); nothing while a graphics mode is
// open. True when the view was drawn again, for the caller to show.
bool textScreenWheel(int notches);
