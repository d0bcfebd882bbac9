// Paces the race loop: each frame waits, sleeping, until it is due, and
// meanwhile the display shows the cars gliding.
#pragma once

#include <chrono>
#include <cstdint>

// A car's step in a curve is cut to whole degrees a frame, so the frame rate
// decides how much each lane loses to the cut. At 25 frames per second the
// two lanes' lap times at the slow level differ by at most 7.4 % on every
// shipped track (49 % at 60); docs/race.md has the measurements.
constexpr int DEFAULT_FRAME_RATE = 25;

// What the race says of the frames to come, from the one about to begin:
// how many of them change nothing unless a key comes (race/race_loop.h's
// lastFrameStoodStill), and whether they end, besides, where the clock's
// second next changes (the real clock; a script's counts frames).
struct StillFrames {
  int64_t count = 0;
  bool untilNextSecond = false;
};

// Frames per second of the pacing; values below 1 choose the default.
void setFrameRate(int framesPerSecond);
int frameRate();
// Sleeps until the next frame is due. A frame that comes too late starts
// the schedule afresh instead of hurrying to catch up. When the window
// shows more pictures a second than the race has frames, the sleep is cut
// into the display's beats, and each beat shows the cars on their way
// between the two latest frames (raster/glide_lines.h).
// Where a sleep wakes for a key (the page), still frames are slept through
// in one sleep, which a key cuts short; the frames due meanwhile then run
// at once, none of them taking a key, so that each frame still sees what it
// would have seen in its turn, and the key goes to the first frame due
// after it came. The program wakes a few times a second instead of at
// every frame while nothing moves.
void paceFrame(StillFrames still = {});
// Whether the frame under way was slept through and runs late: it takes no
// key (the key source leaves the keys that came for the frames after it).
bool pacerCatchingUp();
// Forgets the schedule (the next frame is due at once).
void restartPacing();
// The frame under way began only now (it waited for something after its
// sleep): the next one is due a frame's interval from now.
void paceFromNow();

// The sleep through still frames, as arithmetic (frame_pacer.cpp and its
// tests): the due time of the last of count frames, the first due at
// first, that lies at least margin before secondEnds (no limit when
// secondEnds is not given); first when none does.
std::chrono::steady_clock::time_point lastStillFrameDue(std::chrono::steady_clock::time_point first,
                                                        std::chrono::steady_clock::duration interval, int64_t count,
                                                        std::chrono::steady_clock::time_point secondEnds,
                                                        std::chrono::steady_clock::duration margin);
// How many frames, the first due at first, were due by woke (at most
// count; 0 when woke is before first).
int64_t framesDueBy(std::chrono::steady_clock::time_point first, std::chrono::steady_clock::duration interval,
                    int64_t count, std::chrono::steady_clock::time_point woke);
