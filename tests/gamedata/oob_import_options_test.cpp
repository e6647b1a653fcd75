/*
 * Plays scripted mouse and key input into the import options dialog and into the import itself,
 * then checks the returned choices, the dialog's position and the units created. Input is queued
 * before the call that opens a dialog, because that call returns only once the dialog is answered,
 * so a test runs as script, call, checks. ScriptExhausted then tells whether the dialogs took all
 * the queued input. The menu test works on the global forces and type tables, which it loads first
 * and clears at the end.
 */
#include "gamedata/ui/oob_exchange_commands.h"
#include "setup/oob_exchange.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "platform/files.h"
#include "toolbox/dialog_fixture.h"
#include "tests/platform/front_alert.h"

namespace {

class ImportOptionsTest : public DialogTest {
 public:
  // The 300 x 170 dialog is centred on the 1024 x 768 screen: client origin (363, 300).
  void ClickIn(int x, int y) { script().Click(363 + x, 300 + y); }
};

TEST_F(ImportOptionsTest, EachPairKeepsOneChoice) {
  // OK gives result 0 and Escape 1. The two choices are written on cancel as well, where the
  // defaults 0 and 1 come back.
  struct Case {
    const char* what;
    std::function<void(ImportOptionsTest*)> input;
    int result;
    int deployment;
    int recover;
  } cases[] = {
      {"defaults", [](ImportOptionsTest* t) { t->ClickIn(265, 150); }, 0, 0, 1},
      {"deployment window, zero PINs",
       [](ImportOptionsTest* t) {
         t->ClickIn(131, 55);
         t->ClickIn(131, 118);
         t->ClickIn(265, 150);
       },
       0, 1, 0},
      {"back to on map",
       [](ImportOptionsTest* t) {
         t->ClickIn(131, 55);
         t->ClickIn(29, 55);
         t->ClickIn(265, 150);
       },
       0, 0, 1},
      {"escape cancels", [](ImportOptionsTest* t) { t->script().PressKey(pf::kVkEscape); }, 1, 0,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.input(this);
    // Starts at -1, which no case expects, so an output left unwritten is noticed.
    int deployment = -1;
    int recover = -1;
    EXPECT_EQ(RunImportOptions(&deployment, &recover), c.result);
    EXPECT_EQ(deployment, c.deployment);
    EXPECT_EQ(recover, c.recover);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_TRUE(pf::TopLevelWindows().empty());
  }
}

// The title drags the dialog: it stands where it was let go, and takes its clicks there.
TEST_F(ImportOptionsTest, TheTitleDragsTheDialog) {
  pf::Rect before{}, after{};
  // Both rectangles are read from within the script, since the dialog is up only while
  // RunImportOptions runs.
  script().Call([&before] { before = pf::GetWindowRect(pf::TopLevelWindows().front()); });
  // Pressing at client (150, 8) and letting go at (250, 58) must move the window 100 right and 50
  // down; the later clicks add that offset.
  script().MoveMouse(363 + 150, 300 + 8);
  script().MouseDown();
  script().MoveMouse(363 + 200, 300 + 33);
  script().MoveMouse(363 + 250, 300 + 58);
  script().MouseUp();
  script().Wait(50);
  script().Call([&after] { after = pf::GetWindowRect(pf::TopLevelWindows().front()); });
  script().Click(363 + 100 + 131, 300 + 50 + 55);   // "In deployment window", where it now is
  script().Click(363 + 100 + 265, 300 + 50 + 150);  // OK
  int deployment = -1;
  int recover = -1;
  EXPECT_EQ(RunImportOptions(&deployment, &recover), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(after.left - before.left, 100);
  EXPECT_EQ(after.top - before.top, 50);
  EXPECT_EQ(deployment, 1);
}

TEST_F(ImportOptionsTest, ImportFromTheFileMenu) {
  LoadUnitTypes();
  ResetForces();
  g_mapRect = ShortRect{0, 0, 1000, 2000};
  const auto path = std::filesystem::temp_directory_path() /
                    ("korvan_import_" + std::to_string(::getpid()) + ".xls");
  struct Case {
    const char* what;
    const char* magic;
    int units;
  } cases[] = {{"a first line of 5022 is taken like 5021", "5022", 1},
               {"any other first line is a read error", "5023", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(path, std::ios::binary) << c.magic << "\r"
                                          << "Blue\t;c\r;Code\r1001\t1\t50\t60\tN\t\t1\t0\rend\r";
    script().TypeText(pf::GamePath(path.string()) + "\n");  // the open dialog
    // A file whose first line is accepted goes on to the options, a refused one to an alert, so
    // the expected count also picks the answer to queue.
    if (c.units != 0) {
      ClickIn(265, 150);  // OK on the options
    } else {
      script().PressKey(pf::kVkReturn);  // OK on the alert
    }
    ImportOrderOfBattle();
    int n = 0;
    for (UnitRecord* u = g_forces[FORCE_BLUE].units; u; u = u->next) ++n;
    EXPECT_EQ(n, c.units);
    EXPECT_TRUE(script().ScriptExhausted());
    while (UnitRecord* u = g_forces[FORCE_BLUE].units) FreeUnit(u);
  }
  // A file the program cannot open is named with the reason, not called damaged.
  {
    std::ofstream(path, std::ios::binary) << "5021\rBlue\r;c\rend\r";
    // Holding this handle makes the import's own open of the path fail although 5021 is an
    // accepted first line, so it is closed only after the import returns.
    pf::FileHandle held = pf::OpenGameFile(pf::GamePath(path.string()), pf::kFileRead,
                                           pf::FileCreation::kExisting);
    ASSERT_NE(held, nullptr);
    std::string shown;
    script().TypeText(pf::GamePath(path.string()) + "\n");
    // Queued between the path and Return, so it reads the alert while that is still up.
    script().Call([&] {
      shown = FrontAlertText();
    });
    script().PressKey(pf::kVkReturn);  // OK on the alert
    ImportOrderOfBattle();
    pf::CloseGameFile(held);
    EXPECT_NE(shown.find("The file " + path.filename().string() + " cannot be read: "),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("in use"), std::string::npos) << shown;
    EXPECT_EQ(g_forces[FORCE_BLUE].units, nullptr);
  }
  std::filesystem::remove(path);
  ResetForces();
  FreeUnitTypeTables();
}

}  // namespace
