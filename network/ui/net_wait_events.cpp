#include "network/net_state.h"
#include "network/ui/network_dialogs.h"
#include "platform/ui/sound.h"
#include "shell/alerts.h"
#include "shell/main_window.h"
#include "shell/menu_dispatch.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"

namespace {

constexpr int kTextCancelQuestion = 5581;
constexpr int kTextNo = 15069;
constexpr int kTextYes = 15068;
constexpr int kTextCancel = 7544;
constexpr int kTextOk = 6116;
constexpr int kSoundRefusal = 13071;
constexpr int kStatusBarHeight = 36;

void AskCancel(int firstText, int secondText, int yesButton) {
  const std::string question = LoadTextString(kTextCancelQuestion);
  const std::string first = LoadTextString(firstText);
  const std::string second = LoadTextString(secondText);
  // The question does not give way: what the awaited peer sends meanwhile (the puller's next
  // request) stays stored, unread, while the question rests, and the wait serves it after the
  // answer; an answer that came too late for the puller's own wait has the puller pull again
  // instead, so that the umpire's delay costs it neither its connection nor its update.
  const int choice = ShowTwoButtonAlert(0, kSoundRefusal, 1, 0, 300, 150, question.c_str(),
                                        first.c_str(), second.c_str());
  if (choice == yesButton) g_netCancel = 1;
}

// The status bar's Cancel box: 59 by 12 pixels, 5 from the main window's left edge, its top 19
// below the top of the status bar. The bar stays at the window's bottom left however far the map
// is scrolled, so the click is measured in the window's own pixels, not in map coordinates.
bool InCancelBox(const PortRecord* window, PackedPoint where) {
  if (window == nullptr || window->window == nullptr) return false;
  const pf::Point local = pf::ScreenToClient(window->window, pf::Point{where.h, where.v});
  const pf::Rect client = pf::GetClientRect(window->window);
  const int barTop = client.bottom - kStatusBarHeight;
  const int left = client.left + 5;
  return local.x >= left && local.x < left + 59 && local.y >= barTop + 19 &&
         local.y < barTop + 31;
}

void WaitMouseDown() {
  PortRecord* window = nullptr;
  switch (FindWindowPart(0, &window)) {
    case PART_MENU_BAR:
      DispatchMenuCommand(DecodeMenuCommand());
      break;
    case PART_DRAG:
      if (window != nullptr) HandleWindowDrag(window);
      break;
    case PART_CLOSE_BOX:
      for (int i = 0; i < 8; ++i) pf::Beep();
      break;
    case PART_CONTENT:
      if (window == g_mainWindow && InCancelBox(window, g_event.where)) {
        AskCancel(kTextNo, kTextYes, 2);
      } else if (window == g_mainWindow) {
        RepaintMapArea();
      }
      break;
    default:
      break;
  }
}

void WaitKeyDown() {
  int character = int(g_event.message & 0xff);
  if (g_event.message > 0xff) character = 16;
  if (character == '.') {
    AskCancel(kTextCancel, kTextOk, 2);
  } else if (g_event.modifiers & MODIFIER_CONTROL) {
    DispatchMenuCommand(MenuKeyEquivalent(character));
  }
}

}  // namespace

bool ServeNetworkWaitEvent() {
  if (GetNextEvent(-1, &g_event, 0, nullptr) == EVENT_NONE) return false;
  switch (g_event.what) {
    case EVENT_MOUSE_DOWN: WaitMouseDown(); break;
    case EVENT_KEY_DOWN: WaitKeyDown(); break;
    case EVENT_UPDATE: DispatchUpdate(); break;
    default: break;
  }
  return true;
}
