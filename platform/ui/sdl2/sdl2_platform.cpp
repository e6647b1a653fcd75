#include "platform/ui/sdl2/sdl2_platform.h"

#include <SDL.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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

// The pictures a window shows are large (a 1024 x 768 frame is 3 MB) and each is touched for the
// first time as it is made. Page by page that costs a fault for every 4 KB, which on a virtual
// machine is most of the time before the first window shows. The heap is therefore grown in
// large steps, kept once grown, and offered to the kernel for 2 MB pages; large blocks come from
// it rather than from a mapping of their own.
void UseLargePagesForTheHeap() {
  static bool done = false;
  if (done) return;
  done = true;
  constexpr std::size_t kStep = std::size_t(64) << 20;
  constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;
  if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0 || mallopt(M_TRIM_THRESHOLD, 128 << 20) == 0 ||
      mallopt(M_TOP_PAD, int(kStep)) == 0) {
    return;
  }
  const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
  // A block larger than what the heap has free makes it grow by the step at once.
  void* volatile grow = std::malloc(std::size_t(1) << 20);
  std::free(grow);
  const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
  const std::uintptr_t first = (before + kLargePage - 1) & ~(kLargePage - 1);
  const std::uintptr_t last = after & ~(kLargePage - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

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
  UseLargePagesForTheHeap();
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
