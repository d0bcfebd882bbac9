// SDL is loaded when a window is first asked for, not when the program
// starts: a headless or terminal run never pays for SDL and the many
// libraries it brings along (sound, X11, Wayland), and it runs where SDL is
// not installed at all.
//
// Every SDL function the platform calls is listed here once, and called as
// sdl.SDL_Name(...); its type comes from SDL's own header. A call that is
// not in the list does not link (the program does not link SDL itself).
#pragma once

#include <SDL.h>

// SDL_syswm.h would bring Xlib's macros (None, Bool, Status) into every
// file of the window; only the one that asks for the X connection includes
// it, and this is the same declaration.
struct SDL_SysWMinfo;
extern "C" DECLSPEC SDL_bool SDLCALL SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info);

#include <string>

#define TAVO_SDL_FUNCTIONS(X)        \
  X(SDL_CloseAudioDevice)            \
  X(SDL_ConvertPixels)               \
  X(SDL_CreateWindow)                \
  X(SDL_DestroyWindow)               \
  X(SDL_FillRect)                    \
  X(SDL_GameControllerClose)         \
  X(SDL_GameControllerGetJoystick)   \
  X(SDL_GameControllerOpen)          \
  X(SDL_GetCurrentDisplayMode)       \
  X(SDL_GetCurrentVideoDriver)       \
  X(SDL_GetDisplayUsableBounds)      \
  X(SDL_GetError)                    \
  X(SDL_GetQueuedAudioSize)          \
  X(SDL_GetTicks64)                  \
  X(SDL_HasEvents)                   \
  X(SDL_GetWindowDisplayIndex)       \
  X(SDL_GetWindowFlags)              \
  X(SDL_GetWindowSurface)            \
  X(SDL_GetWindowWMInfo)             \
  X(SDL_HideWindow)                  \
  X(SDL_InitSubSystem)               \
  X(SDL_IsGameController)            \
  X(SDL_JoystickGetDeviceInstanceID) \
  X(SDL_JoystickInstanceID)          \
  X(SDL_LockSurface)                 \
  X(SDL_MapRGB)                      \
  X(SDL_OpenAudioDevice)             \
  X(SDL_PauseAudioDevice)            \
  X(SDL_PollEvent)                   \
  X(SDL_QueueAudio)                  \
  X(SDL_QuitSubSystem)               \
  X(SDL_SetHint)                     \
  X(SDL_SetWindowFullscreen)         \
  X(SDL_SetWindowMinimumSize)        \
  X(SDL_SetWindowTitle)              \
  X(SDL_ShowWindow)                  \
  X(SDL_StartTextInput)              \
  X(SDL_StopTextInput)               \
  X(SDL_UnlockSurface)               \
  X(SDL_UpdateWindowSurface)         \
  X(SDL_UpdateWindowSurfaceRects)    \
  X(SDL_WaitEventTimeout)

struct SdlLibrary {
#define TAVO_SDL_POINTER(name) decltype(&::name) name = nullptr;
  TAVO_SDL_FUNCTIONS(TAVO_SDL_POINTER)
#undef TAVO_SDL_POINTER
};

// The functions of the loaded library: usable once loadSdl returned true.
extern SdlLibrary sdl;

// Loads SDL on the first call and keeps it to the end of the process.
// False, with the reason in error, when it is not installed or lacks a
// function (older than the version built against).
bool loadSdl(std::string& error);
