// Paces the race loop: each frame waits, sleeping, until it is due.
#pragma once

constexpr int DEFAULT_FRAME_RATE = 60;

// Frames per second of the pacing; values below 1 choose the default.
void setFrameRate(int framesPerSecond);
int frameRate();
// Sleeps until the next frame is due. A frame that comes too late starts
// the schedule afresh instead of hurrying to catch up.
void paceFrame();
// Forgets the schedule (the next frame is due at once).
void restartPacing();
