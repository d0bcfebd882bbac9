// The graphics screen as the front end and the tests see it: headless or a
// window, pictures of the framebuffer, and reading its pixels.
#pragma once

#include <string>

// Chosen before graphics open. Headless: the same framebuffer and drawing,
// nothing shown and no window system touched (tests, scripted runs).
void screenUseHeadless(bool headless);
bool screenIsHeadless();

// The size of the window in multiples of the mode's width (the height
// follows the 4:3 picture); 0 chooses the largest that fits the desktop.
void screenSetScale(int scale);

// Where screenWriteScreenshot writes; nullptr or "" for nowhere.
void screenSetScreenshotPath(const char* path);
// Writes the current screen to the screenshot path, if one is set (the
// front end calls it when the race loop has ended, before graphics close).
// True when written or when no path is set; false with a message on the
// error stream when the file cannot be written.
bool screenWriteScreenshot();

enum class PictureShape {
  Pixels,       // one picture pixel per framebuffer pixel
  FourByThree,  // rows repeated so that the picture has the monitor's 4:3 shape
};
// A palette PNG of the framebuffer (the colours the window shows). False,
// with the reason in error, when it cannot be written; an existing file is
// replaced.
bool screenSavePicture(const char* path, PictureShape shape, std::string& error);
// Saves a new picture tavo-0001.png, tavo-0002.png, ... (the first free
// number) in directory, never replacing a file. Returns the file's path, or
// "" with the reason in error.
std::string screenSaveNumberedPicture(const char* directory, std::string& error);

// The framebuffer of the open (or the last closed) graphics mode.
int screenWidth();
int screenHeight();
// The colour index at a screen pixel, -1 outside the screen.
int screenPixel(int x, int y);
// Counts presented frames (window and headless alike).
long screenFramesPresented();
