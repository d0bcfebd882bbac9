// Code page 437, the character set of the program's texts and of the track
// database, and its mapping to Unicode for modern terminals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The Unicode code point shown for a code page 437 byte. Bytes below 0x20
// are the console's control codes (line feed, bell) and map to themselves.
uint32_t cp437ToUnicode(unsigned char byte);

// Writes the UTF-8 form of one code page 437 byte into out (at most 3 bytes)
// and returns its length.
size_t cp437ToUtf8(unsigned char byte, char out[4]);

// The glyph the PC's screen showed for a byte, control codes included
// (0x1B is the arrow U+2190, 0x07 the bullet U+2022; 0 a blank).
uint32_t cp437GlyphToUnicode(unsigned char byte);

// The UTF-8 form of that glyph (at most 3 bytes) and its length.
size_t cp437GlyphToUtf8(unsigned char byte, char out[4]);

// The UTF-8 form of a NUL-terminated code page 437 text.
std::string cp437TextToUtf8(const char* text);

// The code page 437 byte for a Unicode code point, or -1 when it has none.
int unicodeToCp437(uint32_t codePoint);
