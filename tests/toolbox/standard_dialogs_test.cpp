/*
 * Runs the ready-made question and message dialogs against scripted input and checks their
 * answers, layout and disposal. The dialog calls return only once the dialog has ended, so clicks,
 * keys and callbacks are queued beforehand and take effect inside the modal loop. Callbacks
 * inspect the open dialog through Front and copy what they find into locals, since the dialog is
 * gone when the call returns. An exhausted script afterwards shows that the dialog did not end
 * before all its input was used.
 */
#include "toolbox/ui/standard_dialogs.h"

#include <cstring>

#include "dialog_fixture.h"
#include "platform/ui/font.h"
#include "platform/ui/text.h"
#include "toolbox/ui/port_drawing.h"
#include "network/transport.h"
#include "gamedata/game_globals.h"

namespace {

class StandardDialogTest : public DialogTest {
 public:
  // The dialog in front while the modal loop runs.
  static PortRecord* Front() {
    for (pf::Window w : pf::TopLevelWindows()) {
      // The window word holds the address of the window's PortRecord. The first visible window in
      // the list's order is taken.
      if (pf::IsWindowVisible(w)) return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
    return nullptr;
  }
  // Buttons of the 354 x 108 Yes/No dialog centred on the 1024 x 768 screen, client origin
  // (336, 331).
  void ClickAt(int x, int y) { script().Click(336 + x, 331 + y); }
};

TEST_F(StandardDialogTest, AskYesNoAnswers) {
  struct Case {
    const char* what;
    std::function<void(StandardDialogTest*)> input;
    int answer;
  } cases[] = {
      {"Yes", [](StandardDialogTest* t) { t->ClickAt(354 - 35, 108 - 20); }, 1},
      {"No", [](StandardDialogTest* t) { t->ClickAt(354 - 95, 108 - 20); }, 0},
      {"Return answers Yes", [](StandardDialogTest* t) { t->script().PressKey(pf::kVkReturn); }, 1},
      {"Escape does not close it",
       [](StandardDialogTest* t) {
         // If Escape closed the dialog, the Return would stay in the script and the exhaustion
         // check would fail.
         t->script().PressKey(pf::kVkEscape);
         t->script().PressKey(pf::kVkReturn);
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.input(this);
    // Zero width and height select the standard 354 x 108 box, on which the click positions above
    // depend.
    EXPECT_EQ(AskYesNo(0, 0, 0, 0, 0, "Really?"), c.answer);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_TRUE(pf::TopLevelWindows().empty()) << "the dialog is disposed of";
  }
}

TEST_F(StandardDialogTest, AskYesNoLayout) {
  PortRecord* seen = nullptr;
  ShortRect client;
  char question[256] = {};
  script().Call([&] {
    seen = Front();
    GetPortClientRect(seen, &client);
    GetItemText(seen, 0, 3, question);
    EXPECT_EQ(seen->defaultItem, FindItemByIndex(seen, 1));
    EXPECT_STREQ(FindItemByIndex(seen, 1)->text, "Yes");
    EXPECT_STREQ(FindItemByIndex(seen, 2)->text, "No");
  });
  script().PressKey(pf::kVkReturn);
  AskYesNo(0, 0, 0, 0, 0, "Shall we?");
  // The pointer is only compared here, never followed: its dialog was disposed of when AskYesNo
  // returned. It is still null if the callback did not run.
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(client.right, 354);
  EXPECT_EQ(client.bottom, 108);
  EXPECT_STREQ(question, "Shall we?");
}

// A box given too small for its question grows until the whole text shows in the question's
// item; one that holds it keeps its size.
TEST_F(StandardDialogTest, AskYesNoGrowsToItsQuestion) {
  struct Case {
    const char* question;
    int width, height;
    // True asks for exactly the given size; false lets the box grow, but to no more than 354 wide.
    bool keepsSize;
    const char* shot = nullptr;
  } cases[] = {
      {"Do you really want to run out the game? If you answer yes, there will be no more "
       "opportunities for giving orders and no more fire checks.",
       200, 80, false, "run-out-question.png"},
      {"Award victory to Blue?", 200, 80, true},
      {"Do you really want to set all units to the same engagement range as this unit?", 200,
       100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    ShortRect client{}, box{};
    int needed = 0;
    script().Call([&] {
      PortRecord* d = Front();
      // A failed ASSERT leaves this callback only; the modal loop and the rest of the test go on.
      ASSERT_NE(d, nullptr);
      GetPortClientRect(d, &client);
      const DialogItem* text = FindItemByIndex(d, 3);
      ASSERT_NE(text, nullptr);
      box = text->rect;
      FontHandle font = MakeFont(nullptr, 3, 11, 1);
      ASSERT_NE(font, nullptr);
      // The height needed is the number of wrapped lines times the line height: three lines of 14
      // pixels would need 42. The font made above must match the question's own for this to be a
      // true measure.
      needed = int(pf::WrapText(*font, text->text, box.right - box.left - 1).size()) *
               font->Metrics().height;
      DeleteGdiObject(font);
      if (c.shot != nullptr) {
        std::string error;
        EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/" + c.shot, &error))
            << error;
      }
      // The buttons stay at the bottom right, below the text.
      EXPECT_EQ(FindItemByIndex(d, 1)->rect.bottom, client.bottom - 10);
      EXPECT_LE(box.bottom, FindItemByIndex(d, 1)->rect.top);
    });
    script().PressKey(pf::kVkReturn);
    EXPECT_EQ(AskYesNo(0, c.width, c.height, 0, 0, c.question), 1);
    EXPECT_LE(needed, box.bottom - box.top) << "the question is cut off";
    if (c.keepsSize) {
      EXPECT_EQ(client.right, c.width);
      EXPECT_EQ(client.bottom, c.height);
    } else {
      EXPECT_LE(client.right, 354) << "no wider than the standard question";
    }
  }
}

// No input is scripted, so the pending message alone has to end both dialogs; otherwise their
// loops would have nothing to close them.
TEST_F(StandardDialogTest, WaitingNetworkMessageAnswersNo) {
  g_gameMode = MODE_NETWORK;
  g_pendingMessageType = 9;
  EXPECT_EQ(AskYesNo(0, 300, 100, 0, 0, "Go on?"), 0);
  ShowMessageDialog(0, 0, 0, "Ends too");
  // Both globals outlive the test, and a message type left set could end the dialogs of later
  // tests early.
  g_pendingMessageType = 0;
  g_gameMode = 0;
}

TEST_F(StandardDialogTest, MessageDialogWaitsForOk) {
  std::string shown;
  script().Call([&] {
    char text[256];
    GetItemText(Front(), 0, 2, text);
    shown = text;
  });
  script().PressKey(pf::kVkEscape);  // not an answer
  // The click must still be needed after Escape: had Escape closed the dialog, it would be left
  // over in the script.
  script().Click(350 + 289, 330 + 88);
  ShowMessageDialog(0, 0, 0, "Done.");
  EXPECT_EQ(shown, "Done.");
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_TRUE(pf::TopLevelWindows().empty());
}

// No modal loop runs here; the items are examined directly after they are added.
TEST_F(StandardDialogTest, OkAndCancelButtons) {
  PortRecord* d = Make(DIALOG_TITLED, 200, 100);
  DialogItem* ok = AddOkButton(d, 140, 70, 190, 90);
  DialogItem* cancel = AddCancelButton(d, 80, 70, 130, 90);
  EXPECT_EQ(ok->id, 1);
  EXPECT_EQ(cancel->id, 2);
  EXPECT_STREQ(ok->text, "OK");
  EXPECT_STREQ(cancel->text, "Cancel");
  EXPECT_EQ(ok->kind, ITEM_PUSH_BUTTON);
  EXPECT_EQ(ok->tracksPress, 1);
  EXPECT_EQ(ok->fontSize, 10);
}

}  // namespace
