// The game's modal windows opened while a window of the topmost band floats over the screen (as
// the set-up window does): each comes up in front of it, and a click on its button answers it.
#include "orders/ui/engagement_range_dialog.h"
#include "platform/ui/msgbox.h"
#include "reports/ui/unit_database_window.h"
#include "setup/ui/information_screens.h"
#include "shell/alerts.h"
#include "shell_fixture.h"
#include "tests/platform/modal_in_front.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/file_dialogs.h"
#include "toolbox/ui/standard_dialogs.h"

namespace {

using modal_test::DialogItemOnScreen;
using modal_test::ModalRow;

class ModalWindows : public ShellTest {};

TEST_F(ModalWindows, EachOpensInFrontOfATopmostWindowAndAnswersAClick) {
  LoadUnitTypes();
  LoadWeaponTables();
  // The floating window: over all of the screen but its edges.
  PackedPoint at{20, 20};
  PortRecord* floating = NewMockDialog(DIALOG_PANELLED, 984, 728, "", &at);
  ASSERT_NE(floating, nullptr);
  modal_test::FloatOnTop(floating->window);
  DrawMockDialog(floating, 0);

  auto secondButton = [](pf::Window w) { return DialogItemOnScreen(w, 2); };
  // The message box's No: two buttons of 75 x 23, 8 apart, centred 12 pixels above the bottom.
  auto boxNo = [](pf::Window w) {
    const pf::Rect c = pf::GetClientScreenRect(w);
    const int left = c.left + (c.Width() - (2 * 75 + 8)) / 2 + 75 + 8;
    return pf::Rect{left, c.bottom - 12 - 23, left + 75, c.bottom - 12};
  };
  const ModalRow rows[] = {
      {"a question", [] { return AskYesNo(0, 0, 0, 0, 0, "Go on?"); }, secondButton, 0,
       pf::kVkReturn},
      {"an alert with two buttons",
       [] { return ShowTwoButtonAlert(0, 0, 0, 0, 300, 110, "Go on?", "Now", "Later"); },
       secondButton, 2, pf::kVkReturn},
      {"the open dialog (Cancel)",
       [] {
         FileChoice choice;
         choice.chosen = -1;
         ChooseFileToOpen(OPEN_SCENARIO, nullptr, &choice);
         return choice.chosen;
       },
       secondButton, 0, pf::kVkEscape},
      {"the unit data base (its left close box)",
       [] { return RunUnitDataBaseWindow(0) == -999 ? 1 : 0; },
       [](pf::Window w) {
         return DialogItemOnScreen(w, [](const DialogItem& i) { return i.kind == ITEM_CLOSE_BOX; });
       },
       0, pf::kVkEscape},
      {"the engagement range dialog (Cancel)",
       [] {
         int metres = 0, useMaximum = 0;
         return EngagementRangeDialog(0, nullptr, &metres, &useMaximum);
       },
       secondButton, ENGAGEMENT_RANGE_CANCEL, pf::kVkReturn},
      {"the About box, whose wait no dialog step runs",
       [] {
         ShowAboutWindow();
         return 0;
       },
       [](pf::Window w) { return DialogItemOnScreen(w, 1); }, 0, pf::kVkReturn},
      {"the message box",
       [] { return PortMessageBox(g_mainWindow, "Go on?", "Question", pf::kBoxYesNo); }, boxNo,
       pf::kAnswerNo, pf::kVkReturn},
  };
  for (const ModalRow& row : rows)
    modal_test::ExpectInFrontAndAnswered(row, floating->window, g_mainWindow->window);
  DisposeProgramWindow(floating);
}

}  // namespace
