// Whether the user's data folder can be used yet. On a disk it always can;
// the page reads the visitor's folder from the browser's storage while the
// program starts, and the first look into the folder waits for that.
#pragma once

// Returns once the folder holds what was kept in it (called by
// userDataFolder before it names the folder).
void awaitUserDataFolder();
