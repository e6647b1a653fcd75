// Message boxes: answers by mouse and keyboard, default buttons, modality over the owner.
#include "platform/ui/msgbox.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

class MsgBoxTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    owner_ = MakeWindow({100, 100, 700, 500});
    Drain();
  }
  Window owner_ = nullptr;
};

TEST_F(MsgBoxTest, KeyboardAnswers) {
  struct Case {
    const char* name;
    unsigned style;
    std::vector<int> keys;
    int answer;
  };
  const std::vector<Case> cases = {
      {"return takes the default (first)", kBoxYesNo, {kVkReturn}, kAnswerYes},
      {"return takes the second default", kBoxYesNo | kBoxDefaultButton2, {kVkReturn}, kAnswerNo},
      {"tab moves the focus", kBoxOkCancel, {kVkTab, kVkReturn}, kAnswerCancel},
      {"escape is cancel", kBoxYesNoCancel, {kVkEscape}, kAnswerCancel},
      {"escape in an OK box is OK", kBoxOk | kBoxIconInformation, {kVkEscape}, kAnswerOk},
      {"escape does not answer yes/no", kBoxYesNo, {kVkEscape, 'N'}, kAnswerNo},
      {"Y answers yes", kBoxYesNoCancel | kBoxIconQuestion, {'Y'}, kAnswerYes},
      {"space presses the focused button",
       kBoxOkCancel | kBoxDefaultButton2,
       {kVkSpace},
       kAnswerCancel},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) script().PressKey(k);
    EXPECT_EQ(MessageBox(owner_, "Save the game before quitting?", "Question", c.style), c.answer)
        << c.name;
    script().ClearScript();
    Drain();
  }
}

TEST_F(MsgBoxTest, ClickOnAButtonAnswersAndOwnerIsModalMeanwhile) {
  // The box is centred over the owner: find the No button by its place in the bottom row.
  const Rect o = GetWindowRect(owner_);
  const Point centre{(o.left + o.right) / 2, (o.top + o.bottom) / 2};
  // A click on the owner while the box is up only beeps; then the keyboard answers.
  script().Click(o.left + 20, o.bottom - 20);
  script().PressKey(kVkRight);
  script().PressKey(kVkReturn);
  const int beeps = script().Beeps();
  EXPECT_EQ(MessageBox(owner_, "Really?", "Box", kBoxYesNo | kBoxIconWarning), kAnswerNo);
  EXPECT_EQ(script().Beeps(), beeps + 1);
  EXPECT_TRUE(IsWindowEnabled(owner_));
  EXPECT_EQ(GetActiveWindow(), owner_);
  // A one-line box without icon is 200 x 73 inside a one-pixel border and a 20-pixel caption,
  // centred over the owner; its two buttons (75 x 23, 8 apart) are centred 12 pixels above the
  // bottom. A press on No, a release on No answers No; a release off the button answers nothing.
  const int left = centre.x - 101 + 1, top = centre.y - 47 + 1 + 20;
  const Point no{left + 21 + 75 + 8 + 30, top + 38 + 10};
  script().Click(no.x, no.y);
  EXPECT_EQ(MessageBox(owner_, "Really?", "Box", kBoxYesNo), kAnswerNo);
  script().MoveMouse(no.x, no.y);
  script().MouseDown();
  script().MoveMouse(no.x, no.y + 40);
  script().MouseUp();
  script().PressKey('Y');
  EXPECT_EQ(MessageBox(owner_, "Really?", "Box", kBoxYesNo), kAnswerYes);
}

TEST_F(MsgBoxTest, BoxWithoutOwnerAndEmptyScriptFails) {
  EXPECT_THROW(MessageBox(nullptr, "No input will come", "Test", kBoxOk), std::runtime_error);
  // Nothing is left behind.
  for (Window w : TopLevelWindows()) EXPECT_NE(GetWindowClassName(w), "#msgbox");
  EXPECT_TRUE(IsWindowEnabled(owner_));
}

// A program that cannot go on says why on the terminal and in the backend's own box; headless
// there is no box, and nothing waits.
TEST(FatalMessage, GoesToTheTerminalAndToTheBackendsOwnBox) {
  struct Recording : HeadlessBackend {
    std::vector<std::string> shown;
    void ShowFatalMessage(std::string_view title, std::string_view text) override {
      shown.push_back(std::string(title) + "|" + std::string(text));
    }
  } backend;
  SetBackend(&backend);
  ::testing::internal::CaptureStderr();
  ShowFatalMessage("korvan4", "cannot read the resource module korvan4-res.dll: not a PE module");
  const std::string line = ::testing::internal::GetCapturedStderr();
  SetBackend(nullptr);
  EXPECT_EQ(line, "korvan4: cannot read the resource module korvan4-res.dll: not a PE module\n");
  ASSERT_EQ(backend.shown.size(), 1u);
  EXPECT_EQ(backend.shown[0],
            "korvan4|cannot read the resource module korvan4-res.dll: not a PE module");

  ::testing::internal::CaptureStderr();
  ShowFatalMessage("korvanmap", "the main window cannot be made.");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "korvanmap: the main window cannot be made.\n");
}

}  // namespace
}  // namespace pf::testing
