// The shared small dialogs: help text wrapping and files, the force pickers and the force
// password prompt.
#include "shell/dialog_utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "gamedata/passwords.h"
#include "gamedata/units.h"
#include "shell/force_passwords.h"
#include "shell_fixture.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"

namespace {

// Checks the shell's small dialogs and their helpers by result, screen text and stored state. Text
// wrapping and file naming run as plain calls over tables of cases. The dialog tests queue clicks,
// keys and typed text first and then call the dialog, which plays that script while it waits, so
// input must be queued in the order in which the windows ask for it. The password tests also share
// the forces' stored passwords and the cache of entered ones, which the fixture clears around each
// test.
struct WrapCase {
  const char* what;
  std::string text;
  std::vector<std::string> rows;
};

TEST(WrapHelpText, BreaksAtReturnsAndBeforeTheWordThatCrossesColumn70) {
  const std::string a65 = std::string(64, 'a') + " ";
  const std::string b35(35, 'b');
  const std::string run(100, 'x');
  // With " z" added the text reaches exactly 70 characters, yet the z moves to the second row: the
  // break falls after the last blank, at 69, and the three blanks behind the z stay in the row.
  const std::string word68 = std::string(68, 'w');
  const WrapCase cases[] = {
      {"carriage returns end rows, line feeds after them are dropped",
       "one\r\ntwo\rthree",
       {"one", "two", "three"}},
      {"a blank at 65 of 100 characters", a65 + b35, {a65, b35}},
      {"a slash is a break too",
       std::string(60, 'c') + "/" + std::string(20, 'd'),
       {std::string(60, 'c') + "/", std::string(20, 'd')}},
      {"a run without breaks is cut at 70", run, {run.substr(0, 70), run.substr(70)}},
      {"exactly 70 characters make one row", std::string(70, 'e'), {std::string(70, 'e')}},
      {"blanks after the column are stepped over",
       word68 + " z" + "   next",
       {word68 + " ", "z   next"}},
      {"an empty line stays a row", "a\r\rb", {"a", "", "b"}},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> rows = WrapHelpRows(c.text.data(), int(c.text.size()));
    EXPECT_EQ(rows, c.rows);
    for (const std::string& row : rows) EXPECT_LE(row.size(), 70u);
  }
}

TEST(HelpFileName, DigitsByRange) {
  // The padding goes to three digits or to five, so 1234 gains a zero and becomes 01234.
  const std::pair<int, const char*> cases[] = {
      {7, "007.txt"}, {250, "250.txt"}, {1234, "01234.txt"}, {12345, "12345.txt"}};
  for (const auto& [number, name] : cases) {
    char out[32] = {};
    HelpFileName(number, out, sizeof out);
    EXPECT_STREQ(out, name) << number;
  }
}

class DialogUtilities : public ShellTest {
 protected:
  // Passwords, cache and mode are globals that outlive a test. A leftover password would open a
  // prompt that no script answers, and a leftover hot-seat mode would change when the prompt
  // appears.
  void SetUp() override {
    ShellTest::SetUp();
    for (ForceRecord& f : g_forces) std::memset(f.password, 0, sizeof f.password);
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
    g_gameMode = MODE_SOLITAIRE;
  }
  void TearDown() override {
    for (ForceRecord& f : g_forces) std::memset(f.password, 0, sizeof f.password);
    std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
    ShellTest::TearDown();
  }

  // A bordered dialog of the size, centred on the 1024 x 768 screen: its client origin.
  static pf::Point Origin(int width, int height) {
    // The added 1 steps over the border. For the 280 x 81 prompt this gives (373, 344), the halves
    // being rounded down.
    return {(1024 - width) / 2 + 1, (768 - height) / 2 + 1};
  }
  // Only queues the click. The size must be that of the dialog that will be open, since the screen
  // position is worked out from it.
  void ClickIn(int width, int height, int x, int y) {
    const pf::Point o = Origin(width, height);
    script().Click(o.x + x, o.y + y);
  }
  // Types into the 280 x 81 password prompt and presses its OK button.
  void EnterPassword(const std::string& text) {
    script().TypeText(text);
    ClickIn(280, 81, 245, 61);
  }
  void AnswerWrongPassword(bool tryAgain) { ClickIn(354, 108, tryAgain ? 319 : 259, 88); }

  // The text of every visible static text of the windows in front, when the script gets there.
  void CaptureTexts(std::vector<std::string>* texts) {
    // Runs later, inside the dialog call, so the caller's vector must still exist then, and the
    // capture must be queued before the input that closes the window.
    script().Call([texts] {
      for (pf::Window w : pf::TopLevelWindows()) {
        if (!pf::IsWindowVisible(w) || w == g_mainWindow->window) continue;
        auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
        for (DialogItem* i = d->firstItem; i; i = i->next) {
          if (i->kind == ITEM_STATIC_TEXT && i->text[0]) texts->push_back(i->text);
        }
      }
    });
  }

  void WriteHelp(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(root_ / "zHelp");
    // Binary mode keeps each "\r\n" as two bytes on any platform, which the byte count of the
    // 20000 limit relies on. The temporary stream closes at the end of the statement, so the file
    // is complete before it is read.
    std::ofstream(root_ / "zHelp" / name, std::ios::binary) << bytes;
  }
};

TEST_F(DialogUtilities, ReadHelpTextCutsAt20000BytesAndDropsLineFeeds) {
  std::string big;
  while (big.size() < 30000) big += "line\r\n";
  WriteHelp("007.txt", big);
  std::string text;
  ASSERT_TRUE(ReadHelpText(7, &text));
  // The cut comes before the line feeds are dropped: 20000 bytes hold 3333 full six-byte lines,
  // each with one line feed, which leaves 16667 characters.
  EXPECT_EQ(text.size(), 20000u - 20000u / 6);  // the kept bytes less their line feeds
  EXPECT_EQ(text.find('\n'), std::string::npos);
}

TEST_F(DialogUtilities, AMissingHelpFileIsReportedWithItsName) {
  std::vector<std::string> texts;
  CaptureTexts(&texts);
  script().PressKey(pf::kVkReturn);
  // The result is 0 here and also after a normal viewing, so only the alert's wording tells the
  // failure apart.
  EXPECT_EQ(ShowHelpText(42, nullptr), 0);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0],
            "042.txt.   Could not find or open the file.  The file may be missing or "
            "damaged.");
}

TEST_F(DialogUtilities, HelpViewerShowsTheWrappedTextUntilClosed) {
  WriteHelp("003.txt", "First line\r\nSecond line\r\n");
  script().ScreenshotStep(std::string(KORVAN_ARTIFACTS_DIR) + "/help_viewer.png");
  script().PressKey(pf::kVkEscape);
  EXPECT_EQ(ShowHelpText(3, nullptr), 0);
  // An empty script shows that the viewer really opened and took the Escape.
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(DialogUtilities, PickForcesAllThenRedOffGivesEveryOtherForce) {
  ClickIn(290, 140, 24, 119);   // All
  ClickIn(290, 140, 89, 51);    // Red
  ClickIn(290, 140, 255, 120);  // OK
  std::int32_t mask = -1;
  PickForces(&mask);
  // Force n has bit n - 1: all eight give 0xFF, and taking out Red, force 2, clears 0x02.
  EXPECT_EQ(mask, 0xFD);

  script().PressKey(pf::kVkEscape);
  // The mask still holds 0xFD here, so the 0 shows that cancelling writes the result too.
  PickForces(&mask);
  EXPECT_EQ(mask, 0) << "Escape cancels";
}

TEST_F(DialogUtilities, PickersGiveTheButtonPressedOrNothingForEscape) {
  ClickIn(174, 90, 105, 52);  // the second button: Red
  EXPECT_EQ(PickBlueOrRed(), 2);
  ClickIn(250, 90, 35, 52);  // the first button: Allied
  EXPECT_EQ(PickAlliedOrOpfor(), 1);
  ClickIn(290, 130, 154, 85);  // the seventh colour (row 2, column 3)
  EXPECT_EQ(PickForce(), 7);
  script().PressKey(pf::kVkEscape);
  // Choices count from 1, which leaves 0 free to mean that nothing was picked.
  EXPECT_EQ(PickForce(), 0);
  EXPECT_TRUE(pf::TopLevelWindows().size() == 1) << "only the main window is left";
}

TEST_F(DialogUtilities, PasswordAcceptedInAnyCaseAndRememberedOutsideHotSeat) {
  ASSERT_TRUE(SetForcePassword(g_forces[2].password, "Falcon"));
  EnterPassword("fALCON");
  EXPECT_EQ(AskForcePassword(2, 0), 1);
  EXPECT_TRUE(script().ScriptExhausted());
  // No input is queued for this call, so the answer has to come from the password remembered by
  // the first one.
  EXPECT_EQ(AskForcePassword(2, 0), 1) << "the second call asks nothing";
  EXPECT_EQ(AskForcePassword(3, 0), 1) << "a force without a password";
}

TEST_F(DialogUtilities, PasswordOf16CharactersIsRefusedAndTheWrongOneAskedAgain) {
  ASSERT_TRUE(SetForcePassword(g_forces[1].password, "eagle"));
  std::vector<std::string> texts;
  // One character over the limit. After the alert the prompt comes back directly, without the Try
  // again question that a wrong password brings.
  EnterPassword("abcdefghijklmnop");
  CaptureTexts(&texts);
  script().PressKey(pf::kVkReturn);  // the alert's OK
  // Then a wrong one, Try again, and the right one.
  EnterPassword("hawk");
  AnswerWrongPassword(true);
  EnterPassword("EAGLE");
  EXPECT_EQ(AskForcePassword(1, 0), 1);
  EXPECT_TRUE(script().ScriptExhausted());
  ASSERT_FALSE(texts.empty());
  // Searches the list because the capture takes in every visible window, so the alert's text need
  // not be the only one.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Password must be 15 characters or less."),
            texts.end());
}

TEST_F(DialogUtilities, HotSeatAsksEveryTimeAndNoKeepsTheForceClosed) {
  g_gameMode = MODE_HOT_SEAT;
  ASSERT_TRUE(SetForcePassword(g_forces[1].password, "eagle"));
  // Fills the cache with the right password, so a prompt that still appears proves that hot seat
  // ignores it.
  std::strcpy(g_enteredPasswords[1], "eagle");  // typed at set-up on this computer
  EnterPassword("crow");
  AnswerWrongPassword(false);
  EXPECT_EQ(AskForcePassword(1, 0), 0) << "the cache does not open the force to the next player";
  EXPECT_TRUE(script().ScriptExhausted());
}

TEST_F(DialogUtilities, ASavedGameWithPasswordsAsksForceByForce) {
  ASSERT_TRUE(SetForcePassword(g_forces[1].password, "eagle"));
  ASSERT_TRUE(SetForcePassword(g_forces[2].password, "falcon"));
  EnterPassword("eagle");
  EnterPassword("falcon");
  EXPECT_EQ(CheckAllForcePasswords(0), 1);
  EXPECT_TRUE(script().ScriptExhausted());

  // Without this the passwords accepted above would open both forces unasked and leave the new
  // script unused.
  std::memset(g_enteredPasswords, 0, sizeof g_enteredPasswords);
  EnterPassword("eagle");
  EnterPassword("wrong");
  AnswerWrongPassword(false);
  EXPECT_EQ(CheckAllForcePasswords(0), 0) << "stops at the first refusal";
  // A refused password must not stay in the cache, or a later check could take it as already
  // entered.
  EXPECT_STREQ(g_enteredPasswords[2], "");
}

TEST_F(DialogUtilities, ListChoiceWindowTakesTheRowDoubleClickedAndEscapeChoosesNothing) {
  const char texts[3][64] = {"Alpha", "Bravo", "Charlie"};
  // The second row of the list, wherever the window shows.
  script().Call([this] {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (w == g_mainWindow->window || !pf::IsWindowVisible(w)) continue;
      const pf::Point row = pf::ClientToScreen(w, {60, 30 + 3 + 14 + 7});
      script().Click(row.x, row.y);
      script().Click(row.x, row.y);
      return;
    }
  });
  int row = -1;
  EXPECT_EQ(ListChoiceWindow(1, 0, 0, "Choose", texts, 3, &row, nullptr), 1);
  EXPECT_EQ(row, 1);
  script().PressKey(pf::kVkEscape);
  // Set back so that the check below shows Escape leaving the caller's row untouched.
  row = -1;
  EXPECT_EQ(ListChoiceWindow(1, 0, 0, "Choose", texts, 3, &row, nullptr), 0);
  EXPECT_EQ(row, -1);
  EXPECT_EQ(ListChoiceWindow(1, 0, 0, "Choose", texts, 0, &row, nullptr), 0) << "no rows";
}

}  // namespace
