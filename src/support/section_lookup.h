// Finding a section of a loaded text database by its key line, and the
// capitalisation rule that keys follow (first letter of a word a capital).
#pragma once

#include "support/text_database.h"

// The section text whose key line equals key (ended by NUL or LF), or nullptr.
const char* findSection(TextDatabase database, const char* key);

// How many sections carry key; findSection finds the first of them.
int countSections(TextDatabase database, const char* key);

// The character to store at pos of key; 0 ends the key there. Reads the key
// only at pos - 1.
unsigned char normaliseKeyChar(unsigned char ch, const char* key, int pos);

// Normalises a whole key in place, left to right.
void normaliseKey(char* key);

// Moves past the next line feed of a section text, never past its end (NUL).
const char* skipLine(const char* cursor);
