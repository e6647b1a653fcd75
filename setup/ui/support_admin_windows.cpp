/*
 * Runs the modal windows that list a force's support items, and the small dialogs that add to
 * them. Run hides the plotted fire support, has Make build the window, then loops over events,
 * handing them to the window's own hooks before the shared delete, add and list handling.
 * NewAddDialog builds an add dialog, and RunAddDialog drives it and disposes of it.
 */
#include "setup/ui/support_admin_windows.h"

#include <cstdint>
#include <string>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "setup/seat.h"
#include "setup/ui/tool_dialog_parts.h"
#include "shell/alerts.h"
#include "shell/message_lines.h"
#include "shell/menu_states.h"
#include "shell/unit_symbols.h"
#include "toolbox/event_record.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/scrolling_list.h"

using namespace tooldlg;

PortRecord* NewAddDialog(int width, int height, const ShortRect& ok, const ShortRect& cancel,
                         const char* prompt) {
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  MarkOrderWindow(d);
  if (d == nullptr) return nullptr;
  SetCurrentPort(d);
  d->defaultItem = PushButton(d, 1, "OK", ok);
  PushButton(d, 2, "Cancel", cancel);
  Label(d, 10, 8, width - 10, prompt, 12);
  return d;
}

// Returns true only once accepts does. The dialog is gone on return either way, so accepts must
// copy out whatever it needs from the fields.
bool RunAddDialog(PortRecord* d, PortRecord* saved,
                  const std::function<bool(int index, std::int32_t id)>& accepts) {
  ShowWindowNoActivate(d);
  DrawMockDialog(d, 0);
  bool ok = false;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Cancelling is tested first, so accepts never sees these events.
    if (index == HIT_NETWORK_MESSAGE || id == 2 || index == HIT_ESCAPE) break;
    if (accepts(index, id)) {
      ok = true;
      break;
    }
  }
  DisposeProgramWindow(d);
  // NewAddDialog makes d the current port, so a caller that saved the port afterwards passes d
  // itself; null then avoids restoring a disposed port.
  SetCurrentPort(saved == d ? nullptr : saved);
  return ok;
}

PortRecord* SupportAdminWindow::MakeFrame(const char* what, int height) {
  char colour[64] = {};
  ForceColourName(colour, force);
  const std::string title = std::string(what) + " - " + colour;
  d = NewTitledWindow(417, height, title.c_str(), nullptr);
  if (d == nullptr) return nullptr;
  SetCurrentPort(d);
  const ShortRect listRect = R(8, 26, 407, 175);
  DialogItem* item = AddDialogItem(d, 1, &listRect, "", 0, 0, 1, 0, ITEM_LIST, kList, 0, 10);
  // Stays null when the item could not be added.
  list = item != nullptr ? item->list : nullptr;
  return d;
}

// False means only that no window could be made; closing it normally gives true, whether or not
// anything changed.
bool SupportAdminWindow::Run() {
  // The plotted fire support would be drawn over and under the window's changes.
  const std::int32_t plotFire = g_plotFireSupport;
  const std::int32_t plotTrps = g_plotTrps;
  g_plotFireSupport = 0;
  g_plotTrps = 0;
  InvalidateMapRect(nullptr);
  PortRecord* saved = g_currentPort;
  if (Make() == nullptr) {
    g_plotFireSupport = plotFire;
    g_plotTrps = plotTrps;
    return false;
  }
  MenusHeldGreyed holdMenus;
  ShowToolWindow(d);
  SetMessageLines(1, 0, 0, 0, 0, "Select one item from a list", "");
  SelectFirst();
  for (;;) {
    EachPass();
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // Above 3 the item's id counts instead of its index: index 7 with id 12 gives 12, while index
    // 2 stays 2.
    const int hit = index > 3 ? id : index;
    // A network message ends the window without asking CloseAccepted, which can otherwise keep it
    // open.
    if (index == HIT_NETWORK_MESSAGE) break;
    if (ClosesWindow(index)) {
      if (CloseAccepted()) break;
      continue;
    }
    if (OwnHit(hit)) continue;
    if (hit == kDeleteUnit) {
      DeleteSelected();
    } else if (hit == kAddUnit) {
      Add();
    } else if (index == HIT_UP_ARROW || index == HIT_DOWN_ARROW) {
      ListArrowKey(index == HIT_UP_ARROW ? KEY_UP_ARROW : KEY_DOWN_ARROW, list);
      SelectionMoved();
    } else if (index == HIT_WHEEL_UP || index == HIT_WHEEL_DOWN) {
      ScrollListForEvent(list, index, 0);
    } else if (index == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
    } else if (index == HIT_TITLE_DRAG) {
      DragToolWindow(d, &g_prefs.supportWindowPos);
    }
  }
  // Both ways out of the loop pass here, while the window and its fields still exist.
  KeepChances();
  ClearMessageLines();
  g_plotFireSupport = plotFire;
  g_plotTrps = plotTrps;
  BeforeClose();
  InvalidateMapRect(nullptr);
  CloseToolWindow(d, saved);
  UpdateMenusForState();
  return true;
}
