// The cars between two race frames, for the presenter: the framebuffer
// holds the race's picture of its latest frame; a picture composed here
// puts each car at a pose between its lines of the two latest frames, is
// shown, and is taken back at once, so nothing else ever sees it.
#pragma once

// The race frame has ended (presentFrame): its car lines become the far
// end of the glide, the frame before them its near end.
void glideFrameEnded();
// Whether some car has a line in both race frames to glide between.
bool glideHasMotion();
// Composes the picture at fraction (0: the earlier frame's poses, 1: the
// latest frame's) of the way: each car whose line shows in both frames is
// erased by its XOR line and drawn, with the same XOR drawing, at the pose
// in between. A car that shows in only one of the frames (under the cover
// band, just put back to the start) stays as the race drew it.
void glideCompose(double fraction);
// Takes the composed picture back: the framebuffer is the race's again,
// pixel for pixel.
void glideUndo();
// Forgets every car line (a new mode, a cleared screen).
void glideForget();

// What a picture shows of one car, in screen pixels.
struct GlidePose {
  bool shown;
  int x1, y1, x2, y2;
  unsigned placings;  // counts the car's placings: a changed count follows no step
};
// Told of every picture the presenter shows of a graphics mode, with both
// cars as the picture shows them (the benchmark's figures, --timings).
using GlideListener = void (*)(const GlidePose poses[2]);
void setGlideListener(GlideListener listener);
// Tells the listener of a picture shown now (the presenter calls it).
void glideTellShown();
