// The program's waits in real time that its tests shorten through the
// environment; a run without the variable keeps the real value:
//   TAVO_END_GRACE_SECONDS     the clean-ups' grace after an ending signal
//   TAVO_RECORDS_LOCK_WAIT_MS  how long a run waits for the records lock
#pragma once

// The value of variable when it is a whole number from 0 to realValue,
// else realValue: a wait can only be shortened, never lengthened.
int realTimeWait(const char* variable, int realValue);
