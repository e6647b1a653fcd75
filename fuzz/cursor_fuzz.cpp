// Cursor resources: any bytes, read as the module the cursors come from, give each of the game's
// cursors (a bitmap twice as tall as the cursor) and each of the map editor's cursor groups, or
// the arrow in their place; nothing is read past a resource.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapeditor/map_tool_drawing.h"
#include "platform/pe_module.h"
#include "platform/ui/cursor.h"
#include "shell/cursors.h"
#include "toolbox/resources.h"

// The resource type of a cursor group.
constexpr int kGroupCursor = 12;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  std::unique_ptr<pf::PeModule> module =
      pf::PeModule::FromBytes(std::vector<std::uint8_t>(data, data + size), &error);
  if (!module) return 0;
  const pf::PeModule* saved = g_programModule;
  g_programModule = module.get();
  for (const int id : {CURSOR_HAND, CURSOR_LOS_CLEAR, CURSOR_LOS_BLOCKED, CURSOR_LOS_BEYOND,
                       CURSOR_PLACE, CURSOR_PICK, CURSOR_WAIT_FOR_USER, CURSOR_WAIT}) {
    SetCursorShape(id);
  }
  // The editor's cursors: the cross-hair it asks for, and every group the module holds.
  (void)maptool::MapToolSetCursorShape(maptool::MAP_TOOL_TARGET_CURSOR);
  const int groups = CountResources(module.get(), kGroupCursor);
  for (int index = 1; index <= groups && index <= 64; ++index) {
    int id = 0;
    GetIndResource(module.get(), kGroupCursor, index, &id);
    pf::CursorShape shape;
    if (maptool::DecodeCursorResource(module.get(), id, &shape) &&
        (shape.image.width <= 0 || shape.image.width > 256 || shape.image.height <= 0 ||
         shape.image.height > 256)) {
      __builtin_trap();
    }
  }
  pf::SetCursor(pf::ArrowCursor());
  g_programModule = saved;
  return 0;
}
