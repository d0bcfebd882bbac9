// printf for the consoles: the text is formatted into a stack buffer, or a
// larger one when it needs more, and handed whole to the console's writer.
// The terminal and the page write differently; they format alike.
#pragma once

#include <cstdarg>
#include <cstddef>

using ConsoleWriter = void (*)(const char* text, size_t length);
void formatForConsole(ConsoleWriter write, const char* format, va_list args);
