// The support library's single way of failing: a report of where and what
// failed, a wait for the key E, and the end of the program with status 1.
#pragma once

#include <cstdint>

// Error kinds; each adds its phrase to the report, always in this order.
constexpr uint16_t ERR_ENTRY = 0x01;
constexpr uint16_t ERR_FILE = 0x02;
constexpr uint16_t ERR_FAULTY = 0x08;
constexpr uint16_t ERR_NOT_FOUND = 0x10;
constexpr uint16_t ERR_CAPACITY = 0x20;

constexpr int ERROR_FILE_NAME_MAX = 40;  // longer names are shown cut

void setErrorPlace(char first, char second);
// nullptr empties the field.
void setErrorFile(const char* name);
// operation and text may be nullptr. Does not return.
[[noreturn]] void errorReport(const char* operation, const char* text, uint16_t kinds);

// Called once at start with mode 2, where the original armed its abort
// routine to end the program and switched DOS's extended break checking
// off. Here programAbort always ends the program (2 is the only mode the
// program ever sets) and there is no break checking to switch, so nothing
// is kept.
void setBreakMode(int16_t mode);
// Prints the abort line and ends the program with the exit code the report
// set (1).
[[noreturn]] void programAbort();
