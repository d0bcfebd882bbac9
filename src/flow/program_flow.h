// The phases of one run, from the introduction to the closing notice.
#pragma once

// argc and argv without the front end's options. Returns the exit status.
int runProgram(int argc, char** argv);

// The texts of the text screen, as code page 437 bytes.
extern const char* const INTRODUCTION_TEXT;
extern const char* const CLOSING_NOTICE_TEXT;
