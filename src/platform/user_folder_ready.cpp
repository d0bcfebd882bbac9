// A folder on the disk holds its files from the start: nothing to wait for.
#include "platform/user_folder_ready.h"

void awaitUserDataFolder() {}
