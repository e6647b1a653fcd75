/*
 * Builds a three-line dialog with an OK button and runs its own event loop until it ends, then
 * puts back the menus and the port it found.
 */
#include "shell/message_window.h"

#include <optional>

#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/sounds.h"
#include "toolbox/ui/standard_dialogs.h"

void ShowMessageWindow(int greyMenus, int width, int height, int sound, const char* line1,
                       const char* line2, const char* line3) {
  if (width == 0) width = 300;
  if (height == 0) height = 100;
  PortRecord* saved = g_currentPort;
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, width, height, "", nullptr);
  if (dialog == nullptr) return;
  SetCurrentPort(dialog);
  std::optional<MenusHeldGreyed> holdMenus;
  if (greyMenus) holdMenus.emplace();
  const char* lines[3] = {line1, line2, line3};
  // The 40 pixels kept back hold the margins and the button: at height 100 each line gets 20, the
  // boxes run 8-28, 28-48 and 48-68, and the button starts at 72.
  const int band = (height - 40) / 3;
  for (int i = 0; i < 3; ++i) {
    ShortRect r;
    MakeRect(&r, 10, 8 + i * band, width - 10, 8 + (i + 1) * band);
    AddDialogItem(dialog, 1, &r, lines[i] ? lines[i] : "", 0, 0, 1, g_lightYellow, ITEM_STATIC_TEXT,
                  0, 0, 10);
  }
  dialog->defaultItem = AddOkButton(dialog, width - 60, height - 28, width - 10, height - 8);
  DialogShowHook(0);
  ShowWindowNoActivate(dialog);
  DialogShowHook(-1);
  DrawMockDialog(dialog, 0);
  if (sound != 0) PlayResourceSound(sound);
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, dialog, &index, &id, nullptr, 0);
    // A network message ends the wait too, without a click on OK.
    if (id == 1 || index == HIT_NETWORK_MESSAGE) break;
  }
  DisposeProgramWindow(dialog);
  holdMenus.reset();
  SetCurrentPort(saved);
}
