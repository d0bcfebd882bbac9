// The bell as a short tone through the sound device, while the window is open.
#pragma once

// Opens the sound device and installs the bell hook; without a device the
// bell stays silent (the terminal's bell character still goes out).
void windowBellOpen();
void windowBellClose();
// How many tones have gone to the sound device (tests).
long windowBellTonesQueued();
