#include "shell/dialog_routing.h"

#include <cstring>
#include <memory>
#include <vector>

#include "gamedata/game_globals.h"
#include "network/net_state.h"
#include "network/transport.h"
#include "platform/ui/message.h"
#include "platform/ui/text.h"
#include "shell/alerts.h"
#include "shell/map_window.h"
#include "shell/menu_dispatch.h"
#include "shell/menu_states.h"
#include "shell/situation_map.h"
#include "shell/window_table.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/key_codes.h"

DialogItem* g_commsTextItem = nullptr;

namespace {

constexpr int kKeyEnter = 3;
constexpr int kKeyBackspace = 8;
constexpr int kKeyReturn = 13;
constexpr int kKeyEscape = 27;

bool IsPortOf(const PortRecord* port, pf::Window w) {
  return port && port->window == w;
}

// The Communications window while it is open and in front.
PortRecord* CommsWindowInFront() {
  PortRecord* comms = WindowPort(WindowId::kComms);
  if (comms && comms->window && pf::GetForegroundWindow() == comms->window) return comms;
  return nullptr;
}

// The game's routes: its floating windows, menus, network and map window.
class GameDialogRouting final : public DialogRouting {
 public:
  // The idle work of a dialog's step and of every loop of the toolbox and the platform: the
  // rest that follows keeps the clocks on show going, and in network games it ends as the
  // orders loop's does, at input or data on a connection.
  int DialogStepIdle() override {
    WakeForClocksOnShow();
    if (!(g_gameMode & MODE_NETWORK)) return 0;
    TransportIdle();
    if (g_pendingMessageType == NET_MSG_CHAT) {
      HandlePendingMessage();
    } else if (g_pendingMessageType != 0) {
      return HIT_NETWORK_MESSAGE;
    }
    return 0;
  }

  bool PlayerAccessBlocked() override { return ::PlayerAccessBlocked(); }

  void DialogStepMenuCommand(std::int32_t command) override { DispatchMenuCommand(command); }

  PortRecord* DialogStepWindowOfPress(pf::Window window) override {
    for (WindowId id : {WindowId::kOrders, WindowId::kSupport, WindowId::kDeployment}) {
      PortRecord* port = WindowPort(id);
      if (IsPortOf(port, window)) return port;
    }
    return nullptr;
  }

  void DialogStepDragWindow(PortRecord* window) override { HandleWindowDrag(window); }

  void DialogStepCloseWindow(PortRecord* window) override {
    if (window && window == g_situationMapWindow) {
      CloseSituationMapWindow();
    } else if (IsWindow(WindowId::kComms, window)) {
      Subsystems().forgetCommsList();
      PlayResourceSound(kSoundCommsClose);
      CloseWindow(WindowId::kComms);
    }
  }

  int DialogStepContentCode(PortRecord* window) override {
    return IsWindow(WindowId::kDeployment, window) ? HIT_CLICK_DEPLOYMENT_WINDOW : 0;
  }

  bool DialogStepUpdateWindow(PortRecord* window, int* code) override {
    *code = 0;
    if (IsWindow(WindowId::kDeployment, window)) {
      // Painted here, whatever the dialog's owner makes of the code: a paint left pending would
      // come back at every step, and the dialog would never be shown or rest.
      RedrawWindow(WindowId::kDeployment);
      *code = HIT_UPDATE_DEPLOYMENT_WINDOW;
    } else if (window && window == g_situationMapWindow) {
      PaintSituationMapWindow();
    } else if (IsWindow(WindowId::kComms, window)) {
      RedrawWindow(WindowId::kComms);
    } else if (window && Subsystems().oobWindowsOpen() &&
               window == PortOfWindow(g_event.windowMessage.window) &&
               window->windowKind > WINDOW_KIND_OOB && window->windowKind <= WINDOW_KIND_OOB + 8) {
      Subsystems().redrawOobWindow(window, window->windowKind - WINDOW_KIND_OOB);
    } else {
      return false;
    }
    return true;
  }

  bool DialogStepKey(int character) override {
    if (CommsWindowInFront()) {
      FloatingTextKey(character);
      return true;
    }
    return false;
  }

  void DialogStepRedrawMainWindow() override { RedrawMapWindow(); }

  // A file dialog or standard alert may open inside a window that holds the bar greyed: it
  // leaves the bar to that window.
  void GreyMenusForDialog() override { holds_.push_back(std::make_unique<MenusHeldGreyed>()); }

  void RestoreMenusAfterDialog() override {
    if (!holds_.empty()) holds_.pop_back();
  }

  PortRecord* FloatingWindowOfKind(int windowKind) override {
    if (windowKind == WINDOW_KIND_COMMS) return WindowPort(WindowId::kComms);
    if (windowKind == WINDOW_KIND_REPLAY) return WindowPort(WindowId::kReplay);
    return nullptr;
  }

 private:
  // The hold of each file dialog or standard alert open now, innermost last.
  std::vector<std::unique_ptr<MenusHeldGreyed>> holds_;
};

GameDialogRouting g_gameDialogRouting;

}  // namespace

void InstallGameDialogRouting() {
  InstallDialogRouting(&g_gameDialogRouting);
}

void FloatingTextKey(int character) {
  PortRecord* comms = WindowPort(WindowId::kComms);
  if (!comms || !g_commsTextItem) return;
  DialogItem* item = g_commsTextItem;
  int c = character & 0xFF;
  std::size_t length = std::strlen(item->text);
  if (c == kKeyReturn || c == kKeyEnter || c == kKeyEscape) {
    Subsystems().sendChatFromWindow();
    if (c == kKeyEscape) {
      CloseWindow(WindowId::kComms);
      return;
    }
  } else if (c == kKeyBackspace) {
    if (comms->editPosition == 0) {
      item->text[0] = '\0';
    } else if (length != 0) {
      item->text[length - 1] = '\0';
      --comms->editPosition;
    }
  } else if (c >= KEY_LEFT_ARROW && c <= KEY_DOWN_ARROW) {
    return;
  } else if (TypedCharacter(c, g_event.modifiers) != 0) {
    // Neither a key without a character nor a Control chord types into the line.
    if (comms->editPosition < item->maxLength && length < 255) {
      item->text[length] = char(c);
      item->text[length + 1] = '\0';
      ++comms->editPosition;
    }
  } else {
    return;
  }
  // The chat sent may have lost the connection, and with it the window and its line.
  comms = WindowPort(WindowId::kComms);
  if (comms == nullptr || g_commsTextItem != item || !comms->dc) return;
  RedrawDialogItem(comms, item);
}
