// The page around the program in the browser build: the calls into the
// hand-written glue (web/tavo_page.js) that both browser files share.
#pragma once

// Takes the keys the page has collected and puts them into the key queue
// (F12 saves a picture instead). When the page has let this run go (a new
// file was loaded, the page is leaving), the input ends as when the window
// is closed: Esc for the race and the menu, then nothing more.
void pageTakeKeys();
// Gives the browser its turn when the program has not yielded for a while,
// so that a loop that only asks kbhit cannot freeze the page.
void pageYieldIfDue();
// Offers the framebuffer's picture (4:3) as a download.
void pageSavePicture();
