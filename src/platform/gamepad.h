// Game controllers, through SDL's game controller interface: the first pad
// drives the left lane, the second the right one. A pad types the keys of
// its lane into the same key queue as the keyboard, so the game sees DOS
// key codes and nothing of SDL:
//
//   X brake (as Q / I: off, pressed again: brake), A slow (W / O), B fast (E / P);
//   the right trigger: released off, half way slow, fully fast;
//   Start: a race against the computer on the pad's lane (L / R);
//   Y: a race for two players (B); Back: Esc.
//
// A held slow or fast button (or trigger) repeats its key as a held key of
// the keyboard does, so a level chosen before the start signal takes hold
// just after it. Pads may come and go while the program runs: a new pad
// takes the first free lane; a pad pulled out while driving lets its car
// roll (off).
#pragma once

#include <SDL.h>

#include <cstdint>

constexpr int PAD_COUNT = 2;
constexpr Uint64 PAD_REPEAT_MS = 250;
// The right trigger's travel (0 to 32767): below the first step off, below
// the second slow, above fast; a zone is left only a margin past its edge.
constexpr int PAD_TRIGGER_SLOW = 8000;
constexpr int PAD_TRIGGER_FAST = 24000;
constexpr int PAD_TRIGGER_MARGIN = 1500;

// The trigger's zone (0 off, 1 slow, 2 fast) for value, coming from zone.
int padTriggerZone(int zone, int value);

// Opens the game controller subsystem (with the window); pads already
// plugged in arrive as events.
void gamepadsOpen();
void gamepadsClose();
// Handles a controller event; every other event is left alone.
void gamepadHandleEvent(const SDL_Event& event);
// Repeats held keys that are due at nowMs.
void gamepadsPoll(Uint64 nowMs);
// Whether a pad is plugged in and open: its buttons come through SDL's
// event pump, not through the display's connection.
bool gamepadsConnected();
