// Letter case as the program changes it: only the ASCII letters a to z and
// A to Z; every other byte (the German letters of code page 437 included)
// stays as it is. Where German letters change case too, the section key
// rule says so itself (support/section_lookup.h).
#pragma once

constexpr int upperAscii(int c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
constexpr int lowerAscii(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
constexpr char upperAscii(char c) { return static_cast<char>(upperAscii(static_cast<int>(c))); }
