/*
 * Holds one hook set, all null at first; references handed out see later replacements.
 */
#include "race/race_hooks.h"

namespace {
RaceHooks installed = {};
}

void setRaceHooks(const RaceHooks& hooks) { installed = hooks; }
const RaceHooks& raceHooks() { return installed; }
