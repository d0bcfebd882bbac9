// A whole file read into memory, without C++ streams: the page's build
// carries no iostreams and their locales.
#pragma once

#include <string>

// Reads the file at path into bytes. False (errno telling why, bytes
// empty) when it cannot be opened or read.
bool readWholeFile(const char* path, std::string& bytes);
