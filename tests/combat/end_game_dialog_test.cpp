// The end-game question driven by scripted clicks.
#include "combat/ui/end_game_dialog.h"

#include <string>

#include "toolbox/dialog_fixture.h"
#include "toolbox/ui/dialog_items.h"

namespace {

class EndGameQuestionWindow : public DialogTest {
 protected:
  static PortRecord* Front() {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (pf::IsWindowVisible(w)) return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
    return nullptr;
  }
};

TEST_F(EndGameQuestionWindow, ChoicesAndTheVerdictLines) {
  struct Case {
    int line1, line2;
    int clickY;
    int choice;
  } cases[] = {{8027, 8073, 121, 104}, {0, 8072, 144, 105}, {8026, 0, 168, 106}};
  for (const Case& c : cases) {
    std::string first, second;
    bool firstShown = false, secondShown = false;
    script().Call([&, c] {
      PortRecord* d = Front();
      first = FindItemByIndex(d, 1)->text;
      second = FindItemByIndex(d, 2)->text;
      firstShown = FindItemByIndex(d, 1)->visible != 0;
      secondShown = FindItemByIndex(d, 2)->visible != 0;
      if (c.line1 == 8027) {
        std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/end-game-question.png";
        std::string error;
        EXPECT_TRUE(script().Screenshot(path, &error)) << error;
      }
      Click(d, 29, c.clickY);
    });
    EXPECT_EQ(EndGameDialog(c.line1, c.line2), c.choice);
    EXPECT_EQ(firstShown, c.line1 != 0);
    EXPECT_EQ(secondShown, c.line2 != 0);
    if (c.line1 == 8027) {
      EXPECT_EQ(first, "It appears that the Blue Force will accomplish its mission.");
      EXPECT_EQ(second, "It appears that the Red Force will accomplish its mission.");
    }
    EXPECT_TRUE(pf::TopLevelWindows().empty());
  }
}

}  // namespace
