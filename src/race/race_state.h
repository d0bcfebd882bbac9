// The race state machine: menu, demonstration, race and quit, driven by the
// keys, the idle time of the menu and the end of a race.
#pragma once

#include <cstdint>

// More than this many seconds without a key in the menu start the demonstration.
constexpr int32_t IDLE_SECONDS = 30;

// Applies one code read from the keyboard (only its low byte counts) to the
// state machine; returns the upper-case character for the controls, or 0
// when the key was consumed.
int handleKey(int code);
// The idle test, the menu line of a pending change; 1 when the cars are to
// be reset. Once per frame.
int16_t checkPanelState();

int16_t isComputerLane(int16_t lane);
int16_t isRunning();
int16_t isQuitting();

// A car completed its tenth lap: back to the menu without a reset.
void endRace();
