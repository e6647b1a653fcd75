// Raw input to messages: key translation with Windows keyboard semantics, mouse routing,
// the wheel, live state and the headless script.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/ui/clock.h"
#include "platform/ui/desktop.h"
#include "platform/ui/input.h"
#include "platform/ui/keys.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

// Gives each test one window at a known place, with the messages from making it already taken off
// the queue, so that a test sees only the input it scripts.
class InputTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    win_ = MakeWindow({100, 100, 500, 400});
    Drain();
  }
  // (kind, wParam) of the key and character messages a drained sequence holds.
  static std::vector<std::pair<unsigned, int>> KeyMessages(const std::vector<Message>& ms) {
    std::vector<std::pair<unsigned, int>> out;
    for (const Message& m : ms) {
      // The range test relies on the key and character kinds, plain and system, being numbered in
      // one run from kMsgKeyDown to kMsgSysChar.
      if (m.kind >= kMsgKeyDown && m.kind <= kMsgSysChar) out.push_back({m.kind, int(m.wParam)});
    }
    return out;
  }
  Window win_ = nullptr;
};

// One row of the translation table: a key pressed while the modifiers are held, and the messages
// it must give, in order.
struct KeyCase {
  const char* name;
  std::vector<int> modifiers;
  int key;
  std::vector<std::pair<unsigned, int>> expected;  // without the modifiers' own messages
};

// With Ctrl a letter's character is its place in the alphabet, so A gives 1 and Z gives 26, while
// a digit gives none. Alt turns the messages into their system kinds, but Ctrl and Alt together
// give plain key messages again, without a character.
TEST_F(InputTest, KeyTranslationTable) {
  const std::vector<KeyCase> cases = {
      {"letter", {}, 'A', {{kMsgKeyDown, 'A'}, {kMsgChar, 'a'}, {kMsgKeyUp, 'A'}}},
      {"shifted letter", {kVkShift}, 'A', {{kMsgKeyDown, 'A'}, {kMsgChar, 'A'}, {kMsgKeyUp, 'A'}}},
      {"ctrl letter", {kVkControl}, 'A', {{kMsgKeyDown, 'A'}, {kMsgChar, 1}, {kMsgKeyUp, 'A'}}},
      {"ctrl z", {kVkControl}, 'Z', {{kMsgKeyDown, 'Z'}, {kMsgChar, 26}, {kMsgKeyUp, 'Z'}}},
      {"ctrl digit", {kVkControl}, '3', {{kMsgKeyDown, '3'}, {kMsgKeyUp, '3'}}},
      {"return", {}, kVkReturn, {{kMsgKeyDown, 13}, {kMsgChar, 13}, {kMsgKeyUp, 13}}},
      {"backspace", {}, kVkBack, {{kMsgKeyDown, 8}, {kMsgChar, 8}, {kMsgKeyUp, 8}}},
      {"tab", {}, kVkTab, {{kMsgKeyDown, 9}, {kMsgChar, 9}, {kMsgKeyUp, 9}}},
      {"escape", {}, kVkEscape, {{kMsgKeyDown, 27}, {kMsgChar, 27}, {kMsgKeyUp, 27}}},
      {"keypad add", {}, kVkAdd, {{kMsgKeyDown, 107}, {kMsgChar, '+'}, {kMsgKeyUp, 107}}},
      {"ctrl keypad add", {kVkControl}, kVkAdd, {{kMsgKeyDown, 107}, {kMsgKeyUp, 107}}},
      {"oem plus", {}, kVkOemPlus, {{kMsgKeyDown, 187}, {kMsgChar, '='}, {kMsgKeyUp, 187}}},
      {"shift oem plus",
       {kVkShift},
       kVkOemPlus,
       {{kMsgKeyDown, 187}, {kMsgChar, '+'}, {kMsgKeyUp, 187}}},
      {"period", {}, kVkOemPeriod, {{kMsgKeyDown, 190}, {kMsgChar, '.'}, {kMsgKeyUp, 190}}},
      {"keypad 5", {}, kVkNumpad0 + 5, {{kMsgKeyDown, 101}, {kMsgChar, '5'}, {kMsgKeyUp, 101}}},
      {"left arrow", {}, kVkLeft, {{kMsgKeyDown, 37}, {kMsgKeyUp, 37}}},
      {"F1", {}, kVkF1, {{kMsgKeyDown, 112}, {kMsgKeyUp, 112}}},
      {"F12", {}, kVkF12, {{kMsgKeyDown, 123}, {kMsgKeyUp, 123}}},
      {"F10 is a system key", {}, kVkF10, {{kMsgSysKeyDown, 121}, {kMsgSysKeyUp, 121}}},
      {"alt letter",
       {kVkAlt},
       'L',
       {{kMsgSysKeyDown, 'L'}, {kMsgSysChar, 'l'}, {kMsgSysKeyUp, 'L'}}},
      {"ctrl alt letter", {kVkControl, kVkAlt}, 'L', {{kMsgKeyDown, 'L'}, {kMsgKeyUp, 'L'}}},
  };
  for (const KeyCase& c : cases) {
    script().PressKey(c.key, c.modifiers);
    auto seen = KeyMessages(Drain());
    // The filter goes by the code alone and not by the kind of message, so an expected entry must
    // not use a code equal to a modifier's.
    std::erase_if(seen, [&](const std::pair<unsigned, int>& km) {
      return km.second == kVkShift || km.second == kVkControl || km.second == kVkAlt;
    });
    EXPECT_EQ(seen, c.expected) << c.name;
    // A modifier left down here would change the translation of the next row.
    EXPECT_FALSE(ShiftIsDown() || ControlIsDown() || AltIsDown()) << c.name;
  }
}

TEST_F(InputTest, TranslateAlwaysReportsKeyDownsTranslated) {
  script().PressKey(kVkLeft);
  Message m;
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.kind, unsigned(kMsgKeyDown));
  // The result says that the message was a key press, not that a character was made. The next
  // message being the key release shows that none was queued.
  EXPECT_TRUE(TranslateMessage(m));  // even though no character follows
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.kind, unsigned(kMsgKeyUp));
  EXPECT_FALSE(TranslateMessage(m));
}

TEST_F(InputTest, LiveKeyStateFollowsTheMessageBeingHandled) {
  // All four events are scripted before any is handled, so the live state can be compared part way
  // through the sequence.
  script().KeyDown(kVkControl);
  script().KeyDown('C');
  script().KeyUp('C');
  script().KeyUp(kVkControl);
  Message m;
  ASSERT_TRUE(PeekMessage(&m, true));  // Ctrl down
  ASSERT_TRUE(PeekMessage(&m, true));  // C down
  EXPECT_EQ(m.wParam, WParam('C'));
  EXPECT_TRUE(ControlIsDown());  // the later release has not been handled yet
  EXPECT_TRUE(KeyIsDown('C'));
  Drain();
  EXPECT_FALSE(ControlIsDown());
}

TEST_F(InputTest, TypedTextGivesItsCharacters) {
  // The line feed is typed as the Return key, whose character is a carriage return, so "\n" comes
  // back as "\r".
  script().TypeText("Hi, 3+4=7!\n");
  std::string typed;
  for (const Message& m : Drain()) {
    if (m.kind == kMsgChar) typed += char(m.wParam);
  }
  EXPECT_EQ(typed, "Hi, 3+4=7!\r");
}

TEST_F(InputTest, MouseMessagesCarryClientPointsAndNoDoubleClicks) {
  const Point inside = ClientToScreen(win_, {30, 40});
  script().Click(inside.x, inside.y);
  script().Click(inside.x, inside.y);  // a quick second click is an ordinary press
  script().Click(inside.x, inside.y, MouseButton::kRight);
  auto seen = Drain();
  std::vector<unsigned> kinds;
  for (const Message& m : seen) {
    // Moves are left out of the order check only; the loop below still holds them to the same
    // window and point.
    if (m.kind != kMsgMouseMove) kinds.push_back(m.kind);
  }
  EXPECT_EQ(kinds, (std::vector<unsigned>{kMsgLButtonDown, kMsgLButtonUp, kMsgLButtonDown,
                                          kMsgLButtonUp, kMsgRButtonDown, kMsgRButtonUp}));
  for (const Message& m : seen) {
    EXPECT_EQ(m.window, win_);
    // lParam carries the point in client coordinates, while the message's own point stays in
    // screen coordinates.
    EXPECT_EQ(PointOf(m.lParam), (Point{30, 40}));
    EXPECT_EQ(m.point, inside);
  }
}

TEST_F(InputTest, MouseRoutingCaptureNonClientAndState) {
  const Point inside = ClientToScreen(win_, {30, 40});
  const Rect frame = GetWindowRect(win_);
  // A press on the caption is a non-client message with its hit code.
  script().MoveMouse(frame.left + 40, frame.top + 10);
  script().MouseDown();
  Message m;
  // Moving onto the caption may queue non-client moves ahead of the press, so they are skipped.
  do {
    ASSERT_TRUE(PeekMessage(&m, true));
  } while (m.kind == kMsgNcMouseMove);
  EXPECT_EQ(m.kind, unsigned(kMsgNcLButtonDown));
  EXPECT_EQ(m.wParam, WParam(kHitCaption));
  EXPECT_TRUE(LeftButtonIsDown());
  script().MouseUp();
  Drain(false);
  EXPECT_FALSE(LeftButtonIsDown());
  // With the capture, presses outside the window still come to it, in its client coordinates.
  SetCapture(win_);
  // The window starts at (100, 100), so this press has negative client coordinates, and they must
  // keep their sign through lParam.
  script().Click(5, 5);
  auto seen = Drain();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().window, win_);
  EXPECT_EQ(PointOf(seen.back().lParam), ScreenToClient(win_, {5, 5}));
  // Without the release the press on the bare desktop would still be sent to the window.
  ReleaseCapture();
  // Nothing comes for presses on the bare desktop.
  script().Click(1000, 700);
  EXPECT_TRUE(Drain().empty());
  // The cursor position follows the mouse even where no window gets a message.
  EXPECT_EQ(GetCursorPos(), (Point{1000, 700}));
  (void)inside;
}

TEST_F(InputTest, WheelGoesToTheFocusWindowWithSignedDistance) {
  // The pointer is kept off the window to show that the wheel follows the focus and not the
  // pointer.
  script().MoveMouse(10, 10);
  script().Wheel(120);
  script().Wheel(-240);
  std::vector<int> distances;
  for (const Message& m : Drain()) {
    if (m.kind == kMsgMouseWheel) {
      EXPECT_EQ(m.window, win_);
      // The distance is in the high half of wParam and must be read as signed, or -240 would come
      // out as a large positive number.
      distances.push_back(SignedHigh(m.wParam));
    }
  }
  EXPECT_EQ(distances, (std::vector<int>{120, -240}));
}

TEST_F(InputTest, PressOnAnotherWindowActivatesIt) {
  Window other = MakeWindow({600, 100, 800, 300});
  // Makes the first window active again, so that the click has something to change.
  SetActiveWindow(win_);
  Drain();
  const Point p = ClientToScreen(other, {10, 10});
  script().Click(p.x, p.y);
  Drain();
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(TopLevelWindows().front(), other);
}

TEST_F(InputTest, CloseRequestAndAppActivation) {
  script().RequestClose();
  script().ActivateApp(false);
  // The scripted events are handled only in the drain below, so clearing the log here loses none
  // of them.
  Log().clear();
  Drain();
  EXPECT_EQ(LoggedOf(kMsgClose).size(), 1u);
  EXPECT_FALSE(IsWindow(win_));  // the default handling destroys it
  // The close destroyed the fixture's window, so activation needs a new one to be reported to.
  Window w = MakeWindow({0, 0, 100, 100});
  Log().clear();
  script().ActivateApp(true);
  Drain();
  ASSERT_EQ(LoggedOf(kMsgActivateApp).size(), 1u);
  EXPECT_EQ(LoggedOf(kMsgActivateApp)[0].window, w);
}

TEST_F(InputTest, DesktopResizeResizesWindowsThatFilledIt) {
  // The window reaches 4 pixels past the desktop on every side. After the resize it does so again,
  // with 800 + 4 = 804 and 600 + 4 = 604, while the fixture's smaller window keeps its place.
  Window full = MakeWindow({-4, -4, 1028, 772});
  script().ResizeDesktop(800, 600);
  Log().clear();
  Drain();
  EXPECT_EQ(GetWorkArea(), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(GetWindowRect(full), (Rect{-4, -4, 804, 604}));
  EXPECT_EQ(GetWindowRect(win_), (Rect{100, 100, 500, 400}));
  EXPECT_FALSE(LoggedOf(kMsgSize).empty());
}

TEST_F(InputTest, HeadlessClockAndExhaustedScript) {
  // Time here is the script's own: the scripted wait takes it to 250, and the sleep adds 100
  // without real waiting, which makes 350.
  EXPECT_EQ(Milliseconds(), 0u);
  script().Wait(250);
  script().PressKey('A');
  Message m;
  ASSERT_TRUE(PeekMessage(&m, true));
  EXPECT_EQ(m.time, 250u);
  SleepMilliseconds(100);
  EXPECT_EQ(Milliseconds(), 350u);
  Drain();
  // Waiting for input with nothing left in the script fails instead of hanging.
  EXPECT_THROW(GetMessage(&m), std::runtime_error);
  // A loop that only peeks never blocks, so a limit on idle polls is what ends it; a low one makes
  // the throw come quickly.
  script().SetIdlePollLimit(50);
  EXPECT_THROW(
      {
        for (;;) PeekMessage(&m, true);
      },
      std::runtime_error);
  // Raises the limit again so that later polling is not cut short.
  script().SetIdlePollLimit(100000);
}

TEST_F(InputTest, QuitEndsGetMessage) {
  PostMessage(win_, kMsgUser, 0, 0);
  // The quit does not overtake the message posted before it: the first call returns that one, and
  // the second returns false with the exit code in wParam.
  PostQuitMessage(3);
  Message m;
  EXPECT_TRUE(GetMessage(&m));
  EXPECT_FALSE(GetMessage(&m));
  EXPECT_EQ(m.wParam, 3u);
}

}  // namespace
}  // namespace pf::testing
