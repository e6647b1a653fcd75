// Start-up of the platform for a program: picks the display backend and the audio device.
#pragma once
#include <string>

namespace pf {

struct PlatformOptions {
  std::string title = "korvan4";  // the OS window's title
  int width = 1024;               // the desktop size wanted at start
  int height = 768;
  // Screen pixels per desktop pixel; 0 takes KORVAN_SCALE from the environment (default 1).
  int scale = 0;
};

// Called by a program's main before it creates any window. Installs the SDL2 backend and SDL2
// audio, or, when the environment has KORVAN_HEADLESS=1, keeps the headless backend and the
// recording audio device (tools and tests). Returns false with *error when there is no display
// to open. Call StopPlatform before returning from main.
bool StartPlatform(const PlatformOptions& options, std::string* error);

// Puts the headless backend and the recording device back and closes the window and audio.
void StopPlatform();

// True when StartPlatform chose the headless backend.
bool PlatformIsHeadless();

}  // namespace pf
