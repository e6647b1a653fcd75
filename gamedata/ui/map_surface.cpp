#include "gamedata/ui/map_surface.h"

#include <filesystem>
#include <vector>

#include "gamedata/terrain_map.h"
#include "platform/files.h"

PortRecord* g_mapSurface = nullptr;
DeviceContext g_mapSurfaceDC = nullptr;

namespace {

// The pictures the map surface was last built from: the map's and the overlay's. They are known
// by their file's path, time and size, so a new map or a changed file is read again.
struct KeptPicture {
  std::string path;
  std::filesystem::file_time_type time;
  std::uintmax_t size = 0;
  pf::BmpImage image;
};
std::vector<KeptPicture> g_keptPictures;
constexpr std::size_t kKeptPictures = 2;

}  // namespace

int MakeMapSurface(const ShortRect& mapRect, PortRecord** out) {
  *out = nullptr;
  int result = NewOffscreen(out, 8, mapRect);
  if (result != 0) return result;
  // Until the picture is copied in, the map is white.
  pf::FillRect(*(*out)->dc, ToPfRect(mapRect), pf::MakeColorRef(255, 255, 255));
  return 0;
}

void AdoptMapSurface(PortRecord* surface) {
  if (surface == g_mapSurface) return;
  DisposeMapSurface();
  g_mapSurface = surface;
  g_mapSurfaceDC = surface ? surface->dc : nullptr;
}

int NewMapSurface() {
  // The new surface is made before the old one goes, so a refusal keeps the running map.
  PortRecord* made = nullptr;
  int result = MakeMapSurface(g_mapRect, &made);
  if (result != 0) return result;
  AdoptMapSurface(made);
  return 0;
}

void DisposeMapSurface() {
  if (!g_mapSurface) return;
  DisposeOffscreen(g_mapSurface);
  g_mapSurface = nullptr;
  g_mapSurfaceDC = nullptr;
}

bool ReadMapPicture(const FileSpec& spec, pf::BmpImage* out, std::string* why) {
  char path[kMaxPathLength + 1];
  if (!FileSpecPath(spec, path)) {
    if (why) *why = "The map picture's name is too long.";
    return false;
  }
  return pf::LoadBmpFile(pf::HostPath(path), out, why);
}

const pf::Surface* KeptMapPicture(const FileSpec& spec, std::string* why) {
  char path[kMaxPathLength + 1];
  if (!FileSpecPath(spec, path)) {
    if (why) *why = "The map picture's name is too long.";
    return nullptr;
  }
  const std::string host = pf::HostPath(path);
  std::error_code timeError, sizeError;
  const auto time = std::filesystem::last_write_time(host, timeError);
  const auto size = std::filesystem::file_size(host, sizeError);
  const bool known = !timeError && !sizeError;
  for (KeptPicture& k : g_keptPictures) {
    if (known && k.path == host && k.time == time && k.size == size) return &k.image.surface;
  }
  std::erase_if(g_keptPictures, [&](const KeptPicture& k) { return k.path == host; });
  KeptPicture fresh;
  if (!pf::LoadBmpFile(host, &fresh.image, why)) return nullptr;
  if (!known) {
    // Without the file's time and size a kept copy could not be checked: use it this once.
    static KeptPicture once;
    once = std::move(fresh);
    return &once.image.surface;
  }
  fresh.path = host;
  fresh.time = time;
  fresh.size = size;
  if (g_keptPictures.size() >= kKeptPictures) g_keptPictures.erase(g_keptPictures.begin());
  g_keptPictures.push_back(std::move(fresh));
  return &g_keptPictures.back().image.surface;
}
