// The page's user folder is read from the browser's storage (IndexedDB)
// while the program starts, so that the program need not wait for it
// before its first screen (web/tavo_page.js). Whatever first looks into
// the folder waits here until it is read: nothing the program writes
// there can be overwritten by the reading, and nothing kept is missed.
#include <emscripten.h>

#include "platform/user_folder_ready.h"
#include "support/console.h"

namespace {

bool folderRead = false;

// The bodies are JavaScript, which the formatter would break.
// clang-format off
// Whether the page has read the folder (or found that it cannot be read).
EM_JS(int, jsFolderRead, (), { return Module.page.folderRead() ? 1 : 0; });
// Sleeps until it has.
EM_ASYNC_JS(void, jsWaitForFolder, (), { await Module.page.folderArrives(); });
// clang-format on

}  // namespace

void awaitUserDataFolder() {
  if (folderRead) return;
  if (jsFolderRead() == 0) {
    // The text so far is shown meanwhile, as at any other wait.
    conFlush();
    while (jsFolderRead() == 0) jsWaitForFolder();
  }
  folderRead = true;
}
