/*
 * Keeps the shell's registrations in file-level storage: a menu handler per menu id, a set of
 * callbacks per WindowId, and the SubsystemCalls table. Registering again overwrites the earlier
 * entry, and the calls look entries up by the same index. A null menu or window entry is skipped,
 * which lets the shell call before or without registration.
 */
#include "shell/window_table.h"

#include "toolbox/ui/menus.h"

namespace {

// The English menus, MENU_FILE .. MENU_HELP.
constexpr int kMenuCount = MENU_HELP - MENU_FILE + 1;

MenuHandler g_menuHandlers[kMenuCount] = {};
WindowHandlers g_windowHandlers[int(WindowId::kCount)] = {};
SubsystemCalls g_subsystemCalls;

bool IsTableMenu(int menu) {
  return menu >= MENU_FILE && menu <= MENU_HELP;
}

const WindowHandlers& HandlersOf(WindowId id) {
  return g_windowHandlers[int(id)];
}

}  // namespace

void RegisterMenu(int menu, MenuHandler handler) {
  // An id outside MENU_FILE to MENU_HELP is dropped silently, because the subtraction would index
  // outside the array.
  if (IsTableMenu(menu)) g_menuHandlers[menu - MENU_FILE] = handler;
}

bool RunRegisteredMenu(int menu, int item) {
  if (!IsTableMenu(menu) || g_menuHandlers[menu - MENU_FILE] == nullptr) return false;
  g_menuHandlers[menu - MENU_FILE](item);
  return true;
}

void RegisterWindow(WindowId id, const WindowHandlers& handlers) {
  g_windowHandlers[int(id)] = handlers;
}

PortRecord* WindowPort(WindowId id) {
  const WindowHandlers& h = HandlersOf(id);
  return h.port != nullptr ? h.port() : nullptr;
}

bool IsWindow(WindowId id, const PortRecord* port) {
  // A closed window answers null too, so without the first test a null port would match it.
  return port != nullptr && port == WindowPort(id);
}

void PressWindow(WindowId id) {
  if (HandlersOf(id).press != nullptr) HandlersOf(id).press();
}

void CloseWindow(WindowId id) {
  if (HandlersOf(id).close != nullptr) HandlersOf(id).close();
}

void RedrawWindow(WindowId id) {
  if (HandlersOf(id).redraw != nullptr) HandlersOf(id).redraw();
}

SubsystemCalls& Subsystems() {
  return g_subsystemCalls;
}
