// What a game pad does in the game, whichever system reads it (SDL's game
// controllers in gamepad.cpp, XInput on Windows in win_gamepad.cpp): the
// first pad drives the left lane, the second the right one, and a pad types
// the keys of its lane into the same key queue as the keyboard:
//
//   X brake (as Q / I: off, pressed again: brake), A slow (W / O), B fast (E / P);
//   the right trigger: released off, half way slow, fully fast;
//   Start: a race against the computer on the pad's lane (L / R);
//   Y: a race for two players (B); Back: Esc.
//
// A held slow or fast button (or trigger) repeats its key as a held key of
// the keyboard does, so a level chosen before the start signal takes hold
// just after it. A pad pulled out while driving lets its car roll (off).
#pragma once

#include <cstdint>

constexpr int PAD_COUNT = 2;
constexpr uint64_t PAD_REPEAT_MS = 250;
// The right trigger's travel (0 to 32767): below the first step off, below
// the second slow, above fast; a zone is left only a margin past its edge.
constexpr int PAD_TRIGGER_SLOW = 8000;
constexpr int PAD_TRIGGER_FAST = 24000;
constexpr int PAD_TRIGGER_MARGIN = 1500;

enum class PadButton { X, A, B, Y, Start, Back, Other };

// The trigger's zone (0 off, 1 slow, 2 fast) for value, coming from zone.
int padTriggerZone(int zone, int value);

// The key a button types on lane, as the key queue takes it ('Q', KEY_ESC),
// or -1 for none (also for a lane that is none).
int padButtonKey(int lane, PadButton button);
// The key of a level on lane, numbered as the trigger's zones: 0 off (a
// second press brakes), 1 slow, 2 fast; -1 for none.
int padLevelKey(int lane, int level);

// A pad now drives lane (0 left, 1 right), from a clean state.
void padPluggedIn(int lane);
// The pad of lane is gone: a car it drove rolls.
void padPulledOut(int lane);
void padButton(int lane, PadButton button, bool down, uint64_t nowMs);
// The right trigger's travel, 0 to 32767.
void padTrigger(int lane, int value, uint64_t nowMs);
// Repeats held keys that are due at nowMs.
void padsRepeat(uint64_t nowMs);
