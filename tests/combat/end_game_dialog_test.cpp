// The end-game question and the victory award after it, driven by scripted clicks.
#include "combat/ui/end_game_dialog.h"

#include <string>

#include "combat/ui/program_presenter.h"
#include "combat/victory.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "network/net_message_types.h"
#include "network/transport.h"
#include "tests/platform/rest_probe.h"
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
  // The texts the dialog in front shows, its buttons' too, in the order of its items.
  static std::string FrontTexts() {
    std::string texts;
    PortRecord* d = Front();
    for (const DialogItem* i = d != nullptr ? d->firstItem : nullptr; i != nullptr; i = i->next)
      if (i->visible && i->text[0] != '\0')
        texts += std::string(texts.empty() ? "" : "|") + i->text;
    return texts;
  }
  // A click on the middle of the item of the dialog in front (from a script step: the click is
  // appended to the script).
  void ClickFrontItem(std::int32_t id) {
    PortRecord* d = Front();
    const DialogItem* item = d != nullptr ? FindDialogItem(d, id) : nullptr;
    if (item == nullptr) {
      ADD_FAILURE() << "no item " << id << " in front; shown: " << FrontTexts();
      return;
    }
    Click(d, (item->rect.left + item->rect.right) / 2, (item->rect.top + item->rect.bottom) / 2);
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

// "Yes, end the game." and then the award question: the side the players award victory is kept,
// whatever comes from the network meanwhile. The game ends right after the question, so nothing
// could ask it again: a message that comes while it is up stays stored, unread, for the loop
// after it, and the question rests until the player answers.
TEST_F(EndGameQuestionWindow, TheAwardAskedAfterTheEndIsKeptWhateverTheNetworkSends) {
  struct Case {
    const char* what;
    bool network;
    bool messageWhileUp;  // a player's operation comes while the award question is up
    int offerBlue, offerRed;
    bool yes;
    const char* question;
  } cases[] = {
      {"solitaire, Blue awarded", false, false, 1, 0, true, "Award victory to Blue?"},
      {"network, Blue awarded while a message waits", true, true, 1, 0, true,
       "Award victory to Blue?"},
      {"network, Red awarded while a message waits", true, true, 0, 1, true,
       "Award victory to Red?"},
      {"network, Red not awarded while a message waits", true, true, 0, 1, false,
       "Award victory to Red?"},
  };
  ASSERT_EQ(g_combatHost, ProgramCombatHost());
  struct Reset {
    ~Reset() {
      g_gameMode = 0;
      g_isHost = 0;
      g_pendingMessageType = 0;
      g_askToEndGame = 1;
      g_blueVictoryAwarded = g_redVictoryAwarded = 0;
    }
  } reset;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_gameMode = std::int16_t(c.network ? MODE_NETWORK | MODE_TEAMS_NETWORK : MODE_SOLITAIRE);
    g_isHost = c.network ? 1 : 0;
    g_askToEndGame = 1;
    g_blueVictoryAwarded = g_redVictoryAwarded = 0;
    std::string asked;
    bool rested = false;
    pf::testing::RestProbe probe;
    script().Call([&] {
      ClickFrontItem(104);  // "Yes, end the game."
      script().Call([&] {
        asked = FrontTexts();
        if (c.messageWhileUp) {
          g_pendingMessageType = NET_MSG_UNIT_OPERATION;
          probe.Hold();
        }
        script().Call([&] {
          rested = probe.Rested();
          ClickFrontItem(c.yes ? 1 : 2);
        });
      });
    });
    EXPECT_EQ(AskEndGame(c.offerBlue, c.offerRed, c.offerBlue ? 8027 : 0, c.offerRed ? 8073 : 0), 1)
        << "the game ends";
    EXPECT_EQ(asked, std::string("Yes|No|") + c.question);
    if (c.messageWhileUp) {
      EXPECT_TRUE(rested) << "the question spins";
    }
    EXPECT_EQ(g_blueVictoryAwarded, c.yes && c.offerBlue ? 1 : 0) << "Blue's award";
    EXPECT_EQ(g_redVictoryAwarded, c.yes && c.offerRed ? 1 : 0) << "Red's award";
    EXPECT_EQ(g_askToEndGame, 0);
    EXPECT_EQ(g_pendingMessageType, c.messageWhileUp ? NET_MSG_UNIT_OPERATION : 0)
        << "the message was dropped";
    EXPECT_TRUE(script().ScriptExhausted()) << "shown at the end: " << FrontTexts();
    EXPECT_TRUE(pf::TopLevelWindows().empty());
    script().ClearScript();
    g_pendingMessageType = 0;
  }
}

}  // namespace
