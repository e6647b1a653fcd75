// The map editor's side of the toolbox dialogs (the file dialogs and Yes/No boxes it shares with
// the game): it has no floating windows, phases or network to route to, so the base class's
// answers stand for those; its menu commands and menu states are its own, and the main window
// shows its map.
#include "apps/korvanmap/dialog_routing.h"

#include <cstdint>

#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_view.h"
#include "toolbox/ui/dialog_routing.h"

namespace {

class MapToolDialogRouting final : public DialogRouting {
 public:
  void DialogStepMenuCommand(std::int32_t command) override {
    maptool::MapToolMenuCommand(command);
  }

  void DialogStepRedrawMainWindow() override { maptool::MapToolPaintMap(); }

  void GreyMenusForDialog() override { maptool::MapToolGreyMenuTitles(); }

  void RestoreMenusAfterDialog() override { maptool::MapToolUpdateMenus(); }
};

MapToolDialogRouting g_mapToolDialogRouting;

}  // namespace

void InstallMapToolDialogRouting() {
  InstallDialogRouting(&g_mapToolDialogRouting);
}
