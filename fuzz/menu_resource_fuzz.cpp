// Feeds arbitrary bytes to the menu resource reader and makes a menu of what it accepts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "toolbox/ui/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<pf::MenuItemSpec> items;
  std::string error;
  if (ParseMenuResource(data, size, &items, &error)) {
    pf::Menu menu = pf::CreateMenu(items);
    pf::DestroyMenu(menu);
  } else if (error.empty() || !items.empty()) {
    __builtin_trap();
  }
  return 0;
}
