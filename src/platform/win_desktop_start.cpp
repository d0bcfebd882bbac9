// How the program was started on Windows. tavo.exe is a console program,
// so that from cmd or PowerShell its text, prompt and keys stay in that
// console (a GUI program would have the shell go on at once). Started from
// Explorer or a shortcut, Windows opens a console for it alone: then no
// stream is redirected and the console has no other process, and the whole
// run goes to the window, which lets that console go once it is open.
#include <windows.h>

#include "platform/window.h"
#include "platform/window_text_console.h"

namespace {

bool redirected(DWORD which) {
  const DWORD type = GetFileType(GetStdHandle(which));
  return type == FILE_TYPE_PIPE || type == FILE_TYPE_DISK;
}

}  // namespace

bool startedWithoutTerminal() {
  if (redirected(STD_INPUT_HANDLE) || redirected(STD_OUTPUT_HANDLE)) return false;
  if (GetConsoleWindow() == nullptr) return true;
  DWORD processes[2];
  return GetConsoleProcessList(processes, 2) == 1;
}

bool displayPresent() { return windowAvailable(); }
