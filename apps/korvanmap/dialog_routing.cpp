// The map editor's side of the toolbox dialogs (the file dialogs and Yes/No boxes it shares with
// the game): it has no floating windows, phases or network to route to, its menu commands and
// menu states are its own, and the main window shows its map. Linked as an object of the
// program, so the game's routing in the shell library is never pulled in beside it.
#include "shell/dialog_routing.h"

#include "mapeditor/map_tool_shell.h"
#include "mapeditor/map_view.h"

void DialogStepStarting() {}

int DialogStepIdle() {
  return 0;
}

void DialogStepMenuCommand(std::int32_t command) {
  maptool::MapToolMenuCommand(command);
}

PortRecord* DialogStepWindowOfPress(pf::Window) {
  return nullptr;
}

void DialogStepDragWindow(PortRecord*) {}

void DialogStepCloseWindow(PortRecord*) {}

int DialogStepContentCode(PortRecord*) {
  return 0;
}

bool DialogStepUpdateWindow(PortRecord*, int* code) {
  *code = 0;
  return false;
}

bool DialogStepKey(int) {
  return false;
}

void DialogStepRedrawMainWindow() {
  maptool::MapToolPaintMap();
}

void GreyMenusForDialog() {
  maptool::MapToolGreyMenuTitles();
}

void RestoreMenusAfterDialog() {
  maptool::MapToolUpdateMenus();
}
