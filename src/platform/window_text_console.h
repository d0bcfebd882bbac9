// The whole run in the window: when the program has no terminal to talk to
// (started from a desktop launcher or a file manager), the text phases go to
// the emulated text screen in the window and the keys come from the window.
#pragma once

#include <string>

// Standard input can give no keys (it is /dev/null, which is also what a
// closed standard input becomes at the start) and standard output is no
// terminal: how desktop launchers start a program.
bool startedWithoutTerminal();

// Whether a window system that shows windows is there (SDL's drivers that
// show nothing, such as the tests' dummy driver, do not count).
bool displayPresent();

// Opens the window with the text screen and sends the console's text,
// screen control and keys through it until the program ends. At the end
// the last line is shown and the window waits for a key or its close
// button. An end the player could not read there (a signal, a lost
// display, the window closed before the last text came) is kept in
// LAST_RUN_FILE_NAME in the user's data folder, and written to standard
// output when that is a file; the next run in the window names that file
// in its title. False, with the reason in error, when no window opens;
// the console then stays on the standard streams.
bool beginWindowTextConsole(std::string& error);
constexpr const char* LAST_RUN_FILE_NAME = "last-run.txt";

// The console's side (platform/terminal_console.cpp): whether its text and
// screen control go to the text screen instead of the standard streams.
void consoleUseTextScreen(bool on);
// The code page 437 text given to the text screen since it was last
// cleared (its latest part, when that was very long).
const std::string& consoleTextScreenTranscript();
