// The colour table of a bitmap resource, for drawing a picture in its own colours.
#pragma once
#include <optional>
#include <vector>

#include "platform/color.h"

namespace pf {
class PeModule;
}

// The colour table of the module's bitmap resource: 2 entries for 1 bit per pixel, 16 for 4,
// 256 for any other depth. None when the resource is missing or holds fewer entries than that.
std::optional<std::vector<pf::ColorRef>> PaletteFromBitmapResource(const pf::PeModule* module,
                                                                   int bitmapId);
