// Loads a text database file: sections that begin with '@' at the start of a
// line, the rest of that line being the section's key. Each section text is
// its lines without CR LF, each followed by LF, then NUL; the table ends
// with a null entry.
#pragma once

#include <cstdint>

using TextDatabase = char**;

// The program's own database: its file beside the executable, loaded with at
// most this many sections (more are a fault of the file).
constexpr const char* DATABASE_FILE_NAME = "TAVO.GB1";
constexpr int16_t DATABASE_SECTION_LIMIT = 50;

// Never returns on failure: every failure goes to the error report.
TextDatabase loadTextDatabase(const char* path, int16_t maxSections);

// Sizes of the read window; a section after the first always fits when it
// spans at most SECTION_GUARANTEED bytes.
constexpr int WINDOW_DATA = 3072;
constexpr int WINDOW_STEP = 512;
constexpr int SECTION_GUARANTEED = WINDOW_DATA - WINDOW_STEP;
constexpr int MAX_SECTION_LINES = 100;
