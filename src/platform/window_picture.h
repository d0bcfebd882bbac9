// F12 in a window (SDL's or Win32's): the screen saved as the next numbered
// picture in the pictures folder, told on the error stream and in the title
// (from a desktop launch nobody reads the error stream).
#pragma once

void saveWindowPicture();
