#include "platform/window_bell.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <vector>

#include "platform/sdl_library.h"
#include "support/console_driver.h"

namespace {

constexpr int SAMPLE_RATE = 22050;
constexpr double TONE_HZ = 880.0;
constexpr double TONE_SECONDS = 0.12;

struct BellDevice {
  SDL_AudioDeviceID device = 0;
  bool audioInitialised = false;
  std::vector<int16_t> tone;
  long tonesQueued = 0;
};

BellDevice bell;

void ring() {
  if (bell.device == 0) return;
  // A burst of bells must not pile up seconds of sound.
  if (sdl.SDL_GetQueuedAudioSize(bell.device) > bell.tone.size() * sizeof(int16_t)) return;
  if (sdl.SDL_QueueAudio(bell.device, bell.tone.data(), static_cast<Uint32>(bell.tone.size() * sizeof(int16_t))) == 0)
    ++bell.tonesQueued;
}

// Whether a sound device can exist at all. Probing for one where there is
// none makes the sound libraries print their complaints on the error stream,
// into the middle of the game's text.
bool soundMayExist() {
  if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("PULSE_SERVER") != nullptr) return true;
  std::error_code ignored;
  if (std::filesystem::exists("/dev/snd", ignored)) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr) return false;
  const std::filesystem::path dir(runtime);
  return std::filesystem::exists(dir / "pulse" / "native", ignored) ||
         std::filesystem::exists(dir / "pipewire-0", ignored);
}

}  // namespace

void windowBellOpen() {
  if (bell.device != 0 || !soundMayExist()) return;
  if (sdl.SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  bell.audioInitialised = true;
  SDL_AudioSpec want{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  SDL_AudioSpec have{};
  bell.device = sdl.SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (bell.device == 0) {
    sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
    bell.audioInitialised = false;
    return;
  }
  const int samples = static_cast<int>(SAMPLE_RATE * TONE_SECONDS);
  bell.tone.resize(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    // A sine with short fades at both ends, so that it does not click.
    const double t = static_cast<double>(i) / SAMPLE_RATE;
    const double fade = std::fmin(1.0, std::fmin(i, samples - i) / (0.01 * SAMPLE_RATE));
    bell.tone[i] = static_cast<int16_t>(8000.0 * fade * std::sin(2.0 * std::numbers::pi * TONE_HZ * t));
  }
  sdl.SDL_PauseAudioDevice(bell.device, 0);
  setBellHook(ring);
}

void windowBellClose() {
  setBellHook(nullptr);
  if (bell.device != 0) sdl.SDL_CloseAudioDevice(bell.device);
  bell.device = 0;
  if (bell.audioInitialised) sdl.SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bell.audioInitialised = false;
}

long windowBellTonesQueued() { return bell.tonesQueued; }
