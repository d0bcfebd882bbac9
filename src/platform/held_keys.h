// The level keys held down in the window or the page. A DOS keyboard gave
// a press once, and the race forgets a level chosen while its car waits
// for "FAHREN"; a level key still held when the car may start must take
// hold at once, and one let go before must not. So while a race runs, a
// held slow or fast key is given again whenever the key queue has run
// empty, as a held pad button is (gamepad.cpp); never outside a race, where
// a letter held a moment too long would type itself again (the builder's
// names, the prompts).
#pragma once

#include <cstdint>

// A time between two repeats of a held key: one frame at the default pace.
constexpr uint64_t HELD_KEY_REPEAT_MS = 40;

// Whether a character is a slow or fast key of either lane (W, E, O, P in
// either case): the keys that are held.
bool isHeldLevelKey(int character);
// A level key went down or up (its character, either case).
void heldKeyDown(int character);
void heldKeyUp(int character);
// Every key let go (the window lost the keyboard, a new run).
void heldKeysForget();
// Whether a race runs (the session says so as it begins and ends).
void heldKeysDuringRace(bool racing);
// At a look for keys: while a race runs, each held key goes into an empty
// key queue again, at most once every HELD_KEY_REPEAT_MS.
void heldKeysRepeat(uint64_t nowMs);
