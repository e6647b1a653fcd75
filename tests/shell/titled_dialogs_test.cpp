// Every dialog that shows a title can be dragged by it: whether the title stands on a title-bar
// item or the frame draws it, a press on the title, a drag and the release move the window by the
// drag, and the dialog goes on and closes as before. (The Follow-on Forces window, which needs a
// game, is held to it with its entry points in tests/setup/coming_on_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "gamedata/ui/preferences_dialogs.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/ui/unit_pin_dialog.h"
#include "platform/ui/window.h"
#include "shell/shell_fixture.h"
#include "tests/platform/title_drag.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/file_dialogs.h"

namespace {

PortRecord* FrontDialog() {
  for (pf::Window w : pf::TopLevelWindows()) {
    if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
    return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
  }
  return nullptr;
}

class TitledDialogs : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    g_prefs = PrefsRecord{};
    SetDefaultPreferences(&g_prefs, 1);
    g_perGamePrefs = DefaultPerGamePrefs();
  }
};

struct Titled {
  const char* name;
  std::function<void()> run;  // opens the dialog and returns once it is closed
  int closeKey;               // what closes it afterwards
};

TEST_F(TitledDialogs, ADragOfTheTitleMovesTheWindow) {
  LoadUnitTypes();
  ResetForces();
  UnitPlacement p{};
  p.force = FORCE_BLUE;
  p.typeId = 1001;
  p.elements = 3;
  p.h = 300;
  p.v = 300;
  p.setupState = UNIT_ON_MAP;
  UnitRecord* tank = CreateUnit(p);
  ASSERT_NE(tank, nullptr);
  const Titled dialogs[] = {
      {"Preferences (the frame's title)", [] { PreferencesDialog(); }, 0},
      {"Unit Symbol Colors (the frame's title)", [] { UnitSymbolColorsDialog(); }, 0},
      {"the open dialog (a title-bar item)",
       [] {
         char name[260] = {};
         ChooseOpenFile(nullptr, "Select a scenario...", {{"Scenario (*.sce)", "*.sce"}}, 1, name,
                        nullptr, 1);
       },
       pf::kVkEscape},
      {"a unit's PIN (a title-bar item)", [tank] { UnitPinDialog(tank); }, pf::kVkEscape},
  };
  for (const Titled& t : dialogs) {
    SCOPED_TRACE(t.name);
    pf::Rect before{}, after{};
    std::string title = "-";
    pf::HeadlessBackend& s = script();
    s.Call([&] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr) << "no dialog";
      before = pf::GetWindowRect(d->window);
      ScriptTitleDrag(s, d->window, {(before.right - before.left) / 2, 8}, 120, 60);
      s.Call([&, d] {
        after = pf::GetWindowRect(d->window);
        // Closed from where it now stands: the Cancel button, or the key.
        if (t.closeKey != 0) {
          s.PressKey(t.closeKey);
        } else {
          DialogItem* cancel = FindDialogItem(d, 2);
          ASSERT_NE(cancel, nullptr);
          const ShortRect& r = cancel->rect;
          const pf::Point at =
              pf::ClientToScreen(d->window, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
          s.Click(at.x, at.y);
        }
      });
    });
    t.run();
    EXPECT_TRUE(s.ScriptExhausted()) << "the dialog did not close";
    EXPECT_EQ(after.left - before.left, 120) << "the window did not follow the drag";
    EXPECT_EQ(after.top - before.top, 60) << "the window did not follow the drag";
    EXPECT_EQ(FrontDialog(), nullptr);
    s.ClearScript();
  }
}

}  // namespace
