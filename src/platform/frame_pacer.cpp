#include "platform/frame_pacer.h"

#include <chrono>

#include "platform/frame_sleep.h"
#include "raster/presenter.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Pacer {
  int rate = DEFAULT_FRAME_RATE;
  bool started = false;
  Clock::time_point due{};
  Clock::time_point nextPicture{};  // the display's next beat, while the cars glide
};

Pacer pacer;

Clock::duration interval() {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / pacer.rate));
}

}  // namespace

void setFrameRate(int framesPerSecond) {
  pacer.rate = framesPerSecond >= 1 ? framesPerSecond : DEFAULT_FRAME_RATE;
  pacer.started = false;
}

int frameRate() { return pacer.rate; }

void restartPacing() { pacer.started = false; }

void paceFromNow() {
  pacer.started = true;
  pacer.due = Clock::now() + interval();
}

namespace {

// Whether the display is faster than the race: then it shows the cars in
// between two race frames.
bool glidesBetweenFrames() { return presenterDisplayRate() > pacer.rate; }

// Sleeps until the frame is due; a display faster than the race is shown
// the cars in between at its own steady beat meanwhile, each picture at the
// part of the frame's interval that has passed.
void sleepShowingBetween() {
  if (!glidesBetweenFrames()) {
    sleepUntil(pacer.due);
    return;
  }
  const auto beat =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / presenterDisplayRate()));
  const Clock::time_point frameStart = pacer.due - interval();
  // A beat missed (a slow frame, a pause) is not made up for.
  const Clock::time_point now = Clock::now();
  if (pacer.nextPicture < now - beat || pacer.nextPicture > now + beat) pacer.nextPicture = now;
  while (pacer.nextPicture < pacer.due) {
    sleepUntil(pacer.nextPicture);
    const std::chrono::duration<double> passed = pacer.nextPicture - frameStart;
    pacer.nextPicture += beat;
    // No car moving: nothing to show until the frame.
    if (!presenterShowBetween(passed.count() * pacer.rate)) break;
  }
  sleepUntil(pacer.due);
}

}  // namespace

void paceFrame() {
  const Clock::time_point now = Clock::now();
  if (!pacer.started || now > pacer.due + interval()) {
    // Late: the frame before is shown as the race drew it before this one
    // is drawn.
    if (pacer.started && glidesBetweenFrames()) presenterShowBetween(1);
    pacer.started = true;
    pacer.due = now + interval();
  } else {
    sleepShowingBetween();
    pacer.due += interval();
  }
  presenterGlideBetweenFrames(glidesBetweenFrames());
}
