// The Windows console's side that the end of a run needs.
#pragma once

// The console's input mode as the program found it; safe from the control
// handler's thread.
void consoleRestoreMode();
