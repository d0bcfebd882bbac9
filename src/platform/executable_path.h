// The running program's own file, as the system tells it.
#pragma once

// The real path of the running executable, or nullptr where the system
// cannot tell. The text lives until the next call. The program asks for
// it through the console (executablePath of support/console.h).
const char* systemExecutablePath();
