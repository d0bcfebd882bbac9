#include "platform/window_text_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/data_file.h"
#include "platform/last_text_wait.h"
#include "platform/window.h"
#include "platform/window_title.h"
#include "raster/text_screen.h"
#include "support/cp437.h"
#include "support/program_exit.h"
#include "support/replacing_file.h"

namespace {

constexpr size_t LAST_RUN_MAX_BYTES = 1u << 20;  // the oldest ends go beyond it
constexpr int LAST_RUN_LOCK_WAIT_MS = 1000;

struct WindowRun {
  bool lastScreenSeen = false;  // the player ended the wait for the last key
};

WindowRun run;

// The last clean-up before the window closes: what the program wrote last
// stays readable until the player has seen it, and all it wrote before can
// be paged back to. A message written while a graphics mode was open
// ("Fehler glen 3") is shown on the text screen.
void waitForTheLastKey() { run.lastScreenSeen = waitOverTheLastText(); }

std::string lastRunPath() {
  const std::string folder = userDataFolder();
  return folder.empty() ? "" : folder + "/" + LAST_RUN_FILE_NAME;
}

bool standardOutputIsAFile() {
  struct stat out;
  return fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode);
}

// The end of the run the window could not show: the text screen's text,
// kept whole in the data folder, and on standard output when a launcher
// made that a file. Runs after the report, the last of the final words.
void keepTheEndNotSeen() {
  if (run.lastScreenSeen) return;
  const std::string& transcript = consoleTextScreenTranscript();
  std::string text;
  char out[4];
  for (char byte : transcript) text.append(out, cp437ToUtf8(static_cast<unsigned char>(byte), out));
  if (!text.empty() && text.back() != '\n') text += '\n';
  if (standardOutputIsAFile()) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  const std::string path = lastRunPath();
  std::string error;
  if (path.empty() || !makeFolders(userDataFolder(), error)) {
    std::fprintf(stderr, "tavo: the end of the run was not seen in the window and cannot be kept: %s\n",
                 path.empty() ? "no data folder (neither XDG_DATA_HOME nor HOME is set)" : error.c_str());
    return;
  }
  // The ends kept before and not yet read stay, the newest last; side by
  // side runs take turns.
  const int lock = lockFile(userDataFolder() + "/last-run.lock", LAST_RUN_LOCK_WAIT_MS, error);
  std::string kept;
  if (readSmallFile(path, LAST_RUN_MAX_BYTES, kept, error) != FileRead::Read) kept.clear();
  kept += text;
  if (kept.size() > LAST_RUN_MAX_BYTES) {
    const size_t cut = kept.find('\n', kept.size() - LAST_RUN_MAX_BYTES);
    kept.erase(0, cut == std::string::npos ? kept.size() - text.size() : cut + 1);
  }
  ReplacingFile file;
  const bool written =
      replacingFileOpen(file, path.c_str(), false) && replacingFileWrite(file, kept) && replacingFileCommit(file);
  unlockFile(lock);
  if (written) {
    std::fprintf(stderr, "tavo: the end of the run was not seen in the window; its text is kept in %s\n", path.c_str());
  } else {
    replacingFileAbandon(file);
    std::fprintf(stderr, "tavo: the end of the run was not seen in the window and cannot be kept: %s\n",
                 replacingFileReason(file).c_str());
  }
}

// The title of a window run names the end an earlier run kept, where the
// original's screens have no room for it.
void nameTheKeptEnd() {
  const std::string path = lastRunPath();
  struct stat kept;
  if (path.empty() || stat(path.c_str(), &kept) != 0 || !S_ISREG(kept.st_mode)) return;
  setWindowTitle("tavo \xE2\x80\x93 das Ende des letzten Laufs steht in " + path);
}

}  // namespace

bool beginWindowTextConsole(std::string& error) {
  textScreenReset();
  run = WindowRun{};
  nameTheKeptEnd();
  if (!textScreenOpenPresenter(error)) return false;
  consoleUseTextScreen(true);
  // Registered after the text screen's own clean-up, so it runs before the
  // window closes.
  registerCleanup(EXIT_CLOSE_DISPLAY, waitForTheLastKey);
  // Registered before the report's, so it runs after it.
  registerCleanup(EXIT_FINAL_WORDS, keepTheEndNotSeen);
  return true;
}
