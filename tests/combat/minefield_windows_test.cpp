// The Minefield Definition and Build Minefield windows driven by scripted input.
#include "combat/ui/minefield_windows.h"

#include "combat/minefields.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "toolbox/dialog_fixture.h"
#include "toolbox/ui/dialog_items.h"

namespace {

class MinefieldWindows : public DialogTest {
 protected:
  static PortRecord* Front() {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (pf::IsWindowVisible(w)) return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
    return nullptr;
  }
  // The steps are scripted once the window in front has come up, in its coordinates.
  void OnFront(std::function<void(PortRecord*)> steps) {
    script().Call([this, steps] { steps(Front()); });
  }
  // Replaces the text of the definition window's number field at the point.
  void Retype(PortRecord* d, int x, int y, const char* text) {
    Click(d, x, y);
    for (int i = 0; i < 6; ++i) script().PressKey(pf::kVkBack);
    script().TypeText(text);
  }
};

// Items of the 360 x 270 definition window (client coordinates).
constexpr int kOkX = 320, kOkY = 250;

TEST_F(MinefieldWindows, DefinitionFromTheFieldsRadiosAndBoxes) {
  OnFront([this](PortRecord* d) {
    Retype(d, 30, 55, "30");    // % vs personnel
    Retype(d, 200, 55, "70");   // % vs vehicles
    Retype(d, 110, 81, "250");  // visibility
    Retype(d, 190, 107, "2");   // hours
    Click(d, 279, 134);         // Scatterable
    Click(d, 149, 178);         // Green knows it
    Click(d, 19, 178);          // the owner's own box cannot be cleared
    script().Call([this] {
      std::string path = std::string(KORVAN_ARTIFACTS_DIR) + "/minefield-definition.png";
      std::string error;
      EXPECT_TRUE(script().Screenshot(path, &error)) << error;
    });
    Click(d, kOkX, kOkY);
  });
  MinefieldRecord def{};
  def.armingMinutes = 9;
  ASSERT_EQ(MinefieldDefinitionDialog(FORCE_BLUE, &def), 0);
  EXPECT_EQ(def.kind, MINE_KIND_SCATTERABLE);
  EXPECT_EQ(def.infantryEncounterPercent, 30);
  EXPECT_EQ(def.otherEncounterPercent, 70);
  EXPECT_EQ(def.spottingDistance, 250);
  EXPECT_EQ(def.selfDestructMinutes, 120);
  EXPECT_EQ(def.knownMask, g_forceBits[FORCE_BLUE] | g_forceBits[3]);
  EXPECT_EQ(def.owner, FORCE_BLUE);
  EXPECT_EQ(def.active, 1);
  EXPECT_EQ(def.drawn, 1);
  EXPECT_EQ(def.armingMinutes, 0);
  EXPECT_TRUE(pf::TopLevelWindows().empty());
}

TEST_F(MinefieldWindows, NumbersAboveTheirLimitAreRefusedAndReplacedByTheLimit) {
  std::string alert;
  OnFront([this, &alert](PortRecord* d) {
    Retype(d, 30, 55, "101");
    Click(d, kOkX, kOkY);  // refused: the range alert comes up first
    OnFront([this, d, &alert](PortRecord* message) {
      char text[256] = {};
      GetItemText(message, 0, 2, text);
      alert = text;
      Click(message, 289, 88);  // its OK
      Retype(d, 190, 107, "361");
      Click(d, kOkX, kOkY);
      OnFront([this, d](PortRecord* again) {
        Click(again, 289, 88);
        Retype(d, 110, 81, "40000");  // beyond what the record's metres can hold
        Click(d, kOkX, kOkY);
        OnFront([this, d](PortRecord* third) {
          Click(third, 289, 88);
          Click(d, kOkX, kOkY);
        });
      });
    });
  });
  MinefieldRecord def{};
  ASSERT_EQ(MinefieldDefinitionDialog(FORCE_RED, &def), 0);
  EXPECT_EQ(alert, "Error: Number must be from 0 to 100");
  EXPECT_EQ(def.infantryEncounterPercent, 100);
  EXPECT_EQ(def.selfDestructMinutes, 360 * 60);
  EXPECT_EQ(def.spottingDistance, 32767);
  EXPECT_EQ(def.kind, MINE_KIND_BURIED);
  EXPECT_EQ(def.knownMask, g_forceBits[FORCE_RED]);
}

TEST_F(MinefieldWindows, CancelCloseBoxAndEscapeLeaveTheDefinitionAlone) {
  const std::vector<std::function<void()>> ways = {
      [this] { OnFront([this](PortRecord* d) { Click(d, 250, 250); }); },  // Cancel
      [this] { OnFront([this](PortRecord* d) { Click(d, 8, 8); }); },      // the close box
      [this] { script().PressKey(pf::kVkEscape); },
  };
  for (const auto& way : ways) {
    way();
    MinefieldRecord def{};
    def.kind = 42;
    EXPECT_EQ(MinefieldDefinitionDialog(FORCE_BLUE, &def), 1);
    EXPECT_EQ(def.kind, 42);
    EXPECT_TRUE(pf::TopLevelWindows().empty());
  }
}

TEST_F(MinefieldWindows, SelfDestructIntervals) {
  struct Case {
    int y;  // the radio's row; 0 for none clicked
    int minutes;
  } cases[] = {{0, 240}, {77, 2880}, {97, 21600}};
  for (const Case& c : cases) {
    OnFront([this, c](PortRecord* d) {
      if (c.y != 0) Click(d, 29, c.y);
      Click(d, 230, 110);
    });
    int minutes = -1;
    EXPECT_EQ(MineSelfDestructDialog(&minutes), 0);
    EXPECT_EQ(minutes, c.minutes);
  }
  script().PressKey(pf::kVkEscape);
  int minutes = -1;
  EXPECT_EQ(MineSelfDestructDialog(&minutes), 1);
  EXPECT_EQ(minutes, 0);
}

}  // namespace
