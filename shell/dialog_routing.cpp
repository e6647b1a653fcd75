#include "shell/dialog_routing.h"

#include <cstring>

#include "gamedata/game_globals.h"
#include "network/transport.h"
#include "network/ui/comms_window.h"
#include "network/ui/comms_window_actions.h"
#include "orders/orders_time_limit.h"
#include "orders/ui/deployment_window.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/replay_window.h"
#include "platform/ui/clock.h"
#include "platform/ui/message.h"
#include "platform/ui/text.h"
#include "reports/ui/oob_windows.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/situation_map.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/sounds.h"

DialogItem* g_commsTextItem = nullptr;

namespace {

constexpr int kKeyEnter = 3;
constexpr int kKeyBackspace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;

bool IsPortOf(const PortRecord* port, pf::Window w) {
  return port && port->window == w;
}

// A character that may be typed into a text: no control codes, no NUL (function keys arrive
// with a low byte of 0, arrows as 28..31).
bool IsTypeable(int c) {
  return c >= 32 && c != 127;
}

// The game's routes: its floating windows, menus, network and map window.
class GameDialogRouting final : public DialogRouting {
 public:
  // The step rests until input comes: the time-limit box and the network must be looked at
  // again soon all the same.
  void DialogStepStarting() override {
    constexpr std::uint32_t kClockCheckMs = 250;
    if (g_ordersTimeLimit != 0 && g_ordersPhaseRunning) {
      UpdateOrdersTimeLimitBox(0);
      pf::WakeAt(pf::Milliseconds() + kClockCheckMs);
    }
  }

  int DialogStepIdle() override {
    if (!(g_gameMode & MODE_NETWORK)) return 0;
    constexpr std::uint32_t kNetworkCheckMs = 15;
    pf::WakeAt(pf::Milliseconds() + kNetworkCheckMs);
    TransportIdle();
    if (g_pendingMessageType == NET_MSG_CHAT) {
      HandlePendingMessage();
    } else if (g_pendingMessageType != 0) {
      return HIT_NETWORK_MESSAGE;
    }
    return 0;
  }

  void DialogStepMenuCommand(std::int32_t command) override { DispatchMenuCommand(command); }

  PortRecord* DialogStepWindowOfPress(pf::Window window) override {
    if (IsPortOf(g_ordersWindow, window)) return g_ordersWindow;
    if (IsPortOf(g_supportWindow, window)) return g_supportWindow;
    if (IsPortOf(g_deploymentWindow, window)) return g_deploymentWindow;
    return nullptr;
  }

  void DialogStepDragWindow(PortRecord* window) override { HandleWindowDrag(window); }

  void DialogStepCloseWindow(PortRecord* window) override {
    if (window && window == g_situationMapWindow) {
      CloseSituationMapWindow();
    } else if (window && window == g_commsWindow) {
      g_commsListItem = nullptr;
      PlayResourceSound(kSoundCommsClose);
      CloseCommsWindow();
    }
  }

  int DialogStepContentCode(PortRecord* window) override {
    return window && window == g_deploymentWindow ? HIT_CLICK_DEPLOYMENT_WINDOW : 0;
  }

  bool DialogStepUpdateWindow(PortRecord* window, int* code) override {
    *code = 0;
    if (window && window == g_deploymentWindow) {
      *code = HIT_UPDATE_DEPLOYMENT_WINDOW;
    } else if (window && window == g_situationMapWindow) {
      PaintSituationMapWindow();
    } else if (window && window == g_commsWindow) {
      RedrawCommsWindow();
    } else if (window && g_oobWindowsOpen && window == PortOfWindow(g_event.windowMessage.window) &&
               window->windowKind > WINDOW_KIND_OOB && window->windowKind <= WINDOW_KIND_OOB + 8) {
      RedrawOobWindow(window, window->windowKind - WINDOW_KIND_OOB);
    } else {
      return false;
    }
    return true;
  }

  bool DialogStepKey(int character) override {
    if (g_commsWindow && g_commsWindow->window &&
        pf::GetForegroundWindow() == g_commsWindow->window) {
      FloatingTextKey(character);
      return true;
    }
    return false;
  }

  void DialogStepRedrawMainWindow() override { RedrawMapWindow(); }

  void GreyMenusForDialog() override { DisableMenuBar(); }

  void RestoreMenusAfterDialog() override { UpdateMenusForState(); }

  PortRecord* FloatingWindowOfKind(int windowKind) override {
    if (windowKind == WINDOW_KIND_COMMS) return g_commsWindow;
    if (windowKind == WINDOW_KIND_REPLAY) return g_replayWindow;
    return nullptr;
  }
};

GameDialogRouting g_gameDialogRouting;

}  // namespace

void InstallGameDialogRouting() {
  InstallDialogRouting(&g_gameDialogRouting);
}

void FloatingTextKey(int character) {
  if (!g_commsWindow || !g_commsTextItem) return;
  DialogItem* item = g_commsTextItem;
  int c = character & 0xFF;
  std::size_t length = std::strlen(item->text);
  if (c == kKeyReturn || c == kKeyEnter || c == kKeyEscape) {
    SendChatFromWindow();
    if (c == kKeyEscape) {
      CloseCommsWindow();
      return;
    }
  } else if (c == kKeyBackspace) {
    if (g_commsWindow->editPosition == 0) {
      item->text[0] = '\0';
    } else if (length != 0) {
      item->text[length - 1] = '\0';
      --g_commsWindow->editPosition;
    }
  } else if (c >= KEY_LEFT_ARROW && c <= KEY_DOWN_ARROW) {
    return;
  } else if (IsTypeable(c)) {
    if (g_commsWindow->editPosition < item->maxLength && length < 255) {
      item->text[length] = char(c);
      item->text[length + 1] = '\0';
      ++g_commsWindow->editPosition;
    }
  } else {
    return;
  }
  if (!g_commsWindow->dc) return;
  PortRecord* saved = g_currentPort;
  SetCurrentPort(g_commsWindow);
  ShortRect r = {std::int16_t(item->rect.top + 1), std::int16_t(item->rect.left + 2),
                 item->rect.bottom, std::int16_t(item->rect.right - 1)};
  FillRectColor(r, g_lightYellow);
  pf::ColorRef color = item->textColor;
  FontInfo fi;
  GetFontInfo(&fi);
  pf::DrawContext& dc = *g_commsWindow->dc;
  pf::ColorRef old = dc.textColor;
  dc.textColor = color;
  pf::BackgroundMode mode = dc.backgroundMode;
  dc.backgroundMode = pf::BackgroundMode::kTransparent;
  pf::DrawString(dc, r.left, r.top + (r.bottom - r.top + fi.ascent - fi.descent) / 2, item->text);
  dc.backgroundMode = mode;
  dc.textColor = old;
  ValidRect(&r);
  SetCurrentPort(saved);
}
