// The report printed after the race: frame rate, the track's closing text,
// its length, the roadway width and the curve radii it uses.
#pragma once

// Reads the track's totals and the section cursor, which stands at the
// section's closing text.
void printEndReport(float framesPerSecond, char trackDigit);
