// Paces the race loop: each frame waits, sleeping, until it is due, and
// meanwhile the display shows the cars gliding.
#pragma once

// A car's step in a curve is cut to whole degrees a frame, so the frame rate
// decides how much each lane loses to the cut. At 25 frames per second the
// two lanes' lap times at the slow level differ by at most 7.4 % on every
// shipped track (49 % at 60); docs/race.md has the measurements.
constexpr int DEFAULT_FRAME_RATE = 25;

// Frames per second of the pacing; values below 1 choose the default.
void setFrameRate(int framesPerSecond);
int frameRate();
// Sleeps until the next frame is due. A frame that comes too late starts
// the schedule afresh instead of hurrying to catch up. When the window
// shows more pictures a second than the race has frames, the sleep is cut
// into the display's beats, and each beat shows the cars on their way
// between the two latest frames (raster/glide_lines.h).
void paceFrame();
// Forgets the schedule (the next frame is due at once).
void restartPacing();
// The frame under way began only now (it waited for something after its
// sleep): the next one is due a frame's interval from now.
void paceFromNow();
