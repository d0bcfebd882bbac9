// Laying the track out: each part's straight, arc centre, radii and the
// start pose of the next part, and on the way the start line, the cover
// band edges, the base plate, the total length and the degrees per class.
#pragma once

#include <cstdint>

// Centre-line radius of a curve class, mm (139, 296, 453, 610 for 1 to 4).
int16_t classRadius(int16_t radiusClass);

// The first table index from 1 to 40 whose part carries number; ends the
// program with "Teil %d nicht gefunden" when none does.
int16_t findPartIndex(int16_t number);

// Signed distance of (x, y) from the line through (refX, refY) along
// refHeading degrees; positive to the right of that line.
double perpendicularOffset(double refX, double refY, int16_t refHeading, double x, double y);

// Lays out table entry index (1 to 40) from its start pose and writes the
// start pose of the entry after it. Parts must be laid out in table order.
void layOutPart(int16_t index);

// Resets the totals and the plate to part 1's start point, then lays out
// every part before the 'E' record.
void layOutTrack();
