#include "platform/ui/sdl2/sdl2_platform.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/ui/backend.h"
#include "platform/ui/sdl2/sdl2_audio.h"
#include "platform/ui/sdl2/sdl2_backend.h"
#include "platform/ui/sound.h"

namespace pf {

namespace {

std::unique_ptr<Sdl2Backend> g_sdl2Backend;
bool g_headless = false;

int ScaleFromEnvironment() {
  const char* text = std::getenv("KORVAN_SCALE");
  if (!text) return 1;
  int scale = std::atoi(text);
  return scale >= 1 && scale <= 8 ? scale : 1;
}

}  // namespace

bool StartPlatform(const PlatformOptions& options, std::string* error) {
  StopPlatform();
  const char* headless = std::getenv("KORVAN_HEADLESS");
  g_headless = headless && std::strcmp(headless, "1") == 0;
  if (g_headless) return true;
  Sdl2WindowOptions window;
  window.title = options.title;
  window.width = options.width;
  window.height = options.height;
  window.scale = options.scale > 0 ? options.scale : ScaleFromEnvironment();
  try {
    g_sdl2Backend = std::make_unique<Sdl2Backend>(window);
  } catch (const std::runtime_error& e) {
    if (error) *error = e.what();
    SDL_Quit();
    return false;
  }
  SetBackend(g_sdl2Backend.get());
  SetAudioDevice(std::make_unique<Sdl2AudioDevice>());
  return true;
}

void StopPlatform() {
  if (g_sdl2Backend) {
    SetAudioDevice(nullptr);
    SetBackend(nullptr);
    g_sdl2Backend.reset();
    SDL_Quit();
  }
  g_headless = false;
}

bool PlatformIsHeadless() {
  return g_headless;
}

}  // namespace pf
