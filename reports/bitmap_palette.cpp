#include "reports/bitmap_palette.h"

#include "gamedata/unit_types.h"
#include "platform/pe_module.h"

std::optional<std::vector<pf::ColorRef>> PaletteFromBitmapResource(const pf::PeModule* module,
                                                                   int bitmapId) {
  if (module == nullptr) return std::nullopt;
  pf::ResourceData data = module->Bitmap(bitmapId);
  std::vector<pf::ColorRef> colours;
  // Entries are read only from within the resource: a short one gives none.
  if (!data || !BuildPaletteFromBitmap(data.data, data.size, &colours)) return std::nullopt;
  return colours;
}
