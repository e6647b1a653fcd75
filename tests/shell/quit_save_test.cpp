// File > Quit answered Save: the game is left only when the save really wrote the file.
#include <filesystem>

#include "gamedata/record_io.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "shell/menu_dispatch.h"
#include "shell_fixture.h"

namespace {

class QuitSaveTest : public ShellTest {};

TEST_F(QuitSaveTest, QuitWaitsForASaveThatWorks) {
  struct Case {
    const char* what;
    long writeBudget;  // -1: the disk takes everything
    int quit;
  } cases[] = {{"the save fails", 0, 0}, {"the save works", -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_quitRequested = 0;
    g_unsavedChanges = 1;
    g_ordersPhaseRunning = 1;
    g_ownForce = FORCE_BLUE;
    const std::filesystem::path file = root_ / "quit.kvn";
    std::filesystem::remove(file);
    UpdateMenusForState();
    // The 264 x 110 question is centred on the 1024 x 768 screen; Save is its default button.
    const int left = (1024 - 264) / 2, top = (768 - 110) / 2;
    script().Click(left + 80, top + 90);
    script().TypeText(pf::GamePath(file.string()) + "\n");
    // A failed save says why in an alert, which Return answers.
    if (c.quit == 0) script().TypeText("\n");
    g_recordWriteBudget = c.writeBudget;
    HandleFileMenu(14);
    g_recordWriteBudget = -1;
    EXPECT_EQ(g_quitRequested, c.quit);
    EXPECT_EQ(std::filesystem::exists(file), c.quit == 1);
    EXPECT_TRUE(script().ScriptExhausted());
  }
}

}  // namespace
