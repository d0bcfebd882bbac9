// Reading a track section: numbers and characters taken at the section
// cursor, and the order in which header, parts and settings are read.
// Every reader moves sectionCursor forward, never back; the section's end
// (NUL) or a letter inside a number ends the program with "Fehler lesezahl".
#pragma once

#include <cstdint>

// One number field: the rest of the line (at most 20 characters), empty
// lines before it skipped, cut to 16 bits.
int16_t readNumber();
// One significant character (codes below 32 are skipped), in upper case.
char readChar();

// Four numbers: one ignored, then start x, start y and start heading of part 1.
void readTrackHeader();
// Record index into table entry index; prints one "." per record.
void readPart(int16_t index);
// After the parts: start part number, start line offset, and for each of the
// two cover edges its side letter and part number.
void readTrackSettings();

// The whole track, from the header to the last setting. Afterwards the
// cursor stands at the section's free closing text.
void readTrack();

// The value of a number field's text, as a decimal integer of 32 bits cut
// to 16: leading blanks, an optional sign, digits up to the first other
// character. Digits beyond the 32-bit range wrap modulo 2^32, so the result
// is always the written number modulo 65536 (tested on its own).
int16_t numberFieldValue(const char* text);
