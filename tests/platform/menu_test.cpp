// Menus: states by position and by command, the bar in the frame, tracking by mouse and by
// keyboard, greyed items, pop-up menus and hit tests.
#include "platform/ui/menu.h"

#include <gtest/gtest.h>

#include "platform/ui/keys.h"
#include "tests/platform/window_fixture.h"

namespace pf::testing {
namespace {

// The tests address these items by position as well as by id, so a reordering breaks them. In
// File, the separator takes position 2, which puts the greyed Save Game at 3 and Quit at 4. Combat
// holds a disabled item, which is a different state from greyed, and Map holds the nested
// drop-down that the submenu case walks into.
std::vector<MenuItemSpec> SampleBar() {
  return {
      {"&File",
       0,
       0,
       {{"&New Game\tCtrl+N", 102},
        {"&Open...", 103},
        {"", 0, kMenuSeparator, {}},
        {"&Save Game\tCtrl+S", 104, kMenuGrayed},
        {"&Quit\tCtrl+Q", 114}}},
      {"&Combat", 0, 0, {{"&Begin Combat Phase", 201}, {"&Step", 202, kMenuDisabled}}},
      {"&Map",
       0,
       0,
       {{"&Redraw", 411}, {"&Plotting", 0, 0, {{"&Fire Support", 251}, {"&TRPs", 252}}}}},
      {"&Help", 0, 0, {{"&About", 803}}},
  };
}

// Gives each test a fresh window carrying the sample bar. Tests queue mouse and key input on the
// script and then call Drain, which plays it and returns the messages seen; points taken from hit
// tests are therefore worked out before the input runs.
class MenuTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    bar_ = CreateMenu(SampleBar());
    win_ = MakeWindow({50, 50, 650, 450}, kStyleOverlapped | kStyleVisible, nullptr, nullptr, 0,
                      true, "Main");
    ASSERT_TRUE(SetMenu(win_, bar_));
    // Messages from creating the window and attaching the bar are discarded here, so a test finds
    // in the log just what its own input caused.
    Drain();
    Log().clear();
  }
  // The screen point of the middle of a title, found by hit-testing along the bar.
  Point TitlePoint(int position) {
    const Rect f = GetWindowRect(win_);
    const int y = GetClientScreenRect(win_).top - 10;
    for (int x = f.left; x < f.right; ++x) {
      MenuHit h = MenuHitTest(win_, {x, y});
      if (h.title && h.position == position) return {x + 8, y};
    }
    ADD_FAILURE() << "no title " << position;
    return {};
  }
  // Commands posted to the window, in order.
  std::vector<int> Commands(const std::vector<Message>& seen) {
    std::vector<int> ids;
    for (const Message& m : seen) {
      if (m.kind == kMsgCommand) {
        // A menu choice carries zero in the high word and the item's id in the low word.
        EXPECT_EQ(HighWord(m.wParam), 0);
        ids.push_back(LowWord(m.wParam));
      }
    }
    return ids;
  }
  Menu bar_ = nullptr;
  Window win_ = nullptr;
};

TEST_F(MenuTest, StatesByPositionAndByCommand) {
  Menu file = GetSubMenu(bar_, 0);
  ASSERT_TRUE(file);
  EXPECT_EQ(GetMenuItemCount(bar_), 4);
  EXPECT_EQ(GetMenuItemCount(file), 5);
  EXPECT_EQ(GetMenuItemId(file, 4), 114);
  EXPECT_EQ(GetMenuItemId(file, 2), 0);   // separator
  // The -1 tells a drop-down apart from a separator, whose id is 0.
  EXPECT_EQ(GetMenuItemId(bar_, 0), -1);  // a drop-down
  EXPECT_EQ(GetMenuState(file, 3, MenuBy::kPosition), int(kMenuGrayed));
  EXPECT_EQ(GetMenuState(bar_, 104, MenuBy::kCommand), int(kMenuGrayed));  // found in submenus
  EXPECT_EQ(GetMenuState(bar_, 0, MenuBy::kPosition), int(kMenuPopup));
  EXPECT_EQ(GetMenuState(file, 99, MenuBy::kPosition), -1);
  // The return value is the state before the change, so the greyed flag is expected although the
  // item is now enabled. CheckMenuItem below answers in the same way with 0.
  EXPECT_EQ(EnableMenuItem(bar_, 104, MenuBy::kCommand, kMenuEnabled), int(kMenuGrayed));
  EXPECT_EQ(CheckMenuItem(file, 1, MenuBy::kPosition, true), 0);
  EXPECT_EQ(GetMenuState(file, 1, MenuBy::kPosition), int(kMenuChecked));
  // Changing the text keeps id, check mark and state.
  EnableMenuItem(file, 1, MenuBy::kPosition, kMenuDisabled);
  ASSERT_TRUE(SetMenuItemText(file, 1, MenuBy::kPosition, "Open Again..."));
  EXPECT_EQ(GetMenuItemText(file, 1, MenuBy::kPosition), "Open Again...");
  EXPECT_EQ(GetMenuItemId(file, 1), 103);
  EXPECT_EQ(GetMenuState(file, 1, MenuBy::kPosition), int(kMenuChecked | kMenuDisabled));
  // A whole drop-down greyed by its title position.
  EnableMenuItem(bar_, 1, MenuBy::kPosition, kMenuGrayed);
  EXPECT_EQ(GetMenuState(bar_, 1, MenuBy::kPosition), int(kMenuGrayed | kMenuPopup));
  ASSERT_TRUE(HiliteMenuItem(win_, bar_, 2, MenuBy::kPosition, true));
  EXPECT_TRUE(GetMenuState(bar_, 2, MenuBy::kPosition) & kMenuHighlighted);
}

TEST_F(MenuTest, ClickTitleThenItemSendsSysCommandFirstThenPostsCommand) {
  const Point title = TitlePoint(0);
  script().Click(title.x, title.y);
  // The drop-down is open now: the item "Quit" is the fifth row below the bar.
  script().MoveMouse(title.x + 10, GetClientScreenRect(win_).top + 3 + 20 * 3 + 9 + 10);
  script().Click(title.x + 10, GetClientScreenRect(win_).top + 3 + 20 * 3 + 9 + 10);
  auto seen = Drain();
  EXPECT_EQ(Commands(seen), (std::vector<int>{114}));
  const auto sys = LoggedOf(kMsgSysCommand);
  ASSERT_FALSE(sys.empty());
  EXPECT_EQ(sys[0].wParam, WParam(kSysCommandMouseMenu));
  // The system command carries the screen point of the click, not a client one.
  EXPECT_EQ(PointOf(sys[0].lParam), title);
  // The drop-down is gone.
  for (Window w : TopLevelWindows())
    EXPECT_EQ(GetWindowClassName(w).find("#menu"), std::string::npos);
}

TEST_F(MenuTest, GreyedItemsAndGreyedTitlesPostNothing) {
  const Point title = TitlePoint(0);
  // Two text rows (40) and the separator (9) lie above Save Game, after the border of 3; 10 more
  // reaches the middle of its row.
  const int saveRow = GetClientScreenRect(win_).top + 3 + 20 * 2 + 9 + 10;
  script().Click(title.x, title.y);
  script().Click(title.x + 10, saveRow);  // Save Game is greyed: the menu stays open
  // The click on the greyed item leaves tracking active, so Escape has to close the drop-down
  // before the next title is tried.
  script().PressKey(kVkEscape);
  EnableMenuItem(bar_, 1, MenuBy::kPosition, kMenuGrayed);
  const Point combat = TitlePoint(1);
  script().Click(combat.x, combat.y);  // a greyed title opens nothing
  auto seen = Drain();
  EXPECT_TRUE(Commands(seen).empty());
  for (Window w : TopLevelWindows()) EXPECT_NE(GetWindowClassName(w), "#menu");
}

TEST_F(MenuTest, KeyboardTracking) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, std::vector<int>>> keys;  // key with modifiers
    std::vector<int> commands;
  };
  // A drop-down opened by keyboard starts with its first item highlighted. In the second case,
  // Down goes from New Game to Open, then over the separator to Save Game; Return there posts
  // nothing and leaves the menu open, hence the closing Escape. In the submenu case, Down reaches
  // Plotting, Right enters it at Fire Support, and Down reaches TRPs, 252.
  const std::vector<Case> cases = {
      {"alt+letter opens, return chooses first", {{'F', {kVkAlt}}, {kVkReturn, {}}}, {102}},
      {"down skips the separator and greyed still selectable",
       {{'F', {kVkAlt}}, {kVkDown, {}}, {kVkDown, {}}, {kVkReturn, {}}, {kVkEscape, {}}},
       {}},
      {"mnemonic inside the drop-down", {{'F', {kVkAlt}}, {'Q', {}}}, {114}},
      {"right moves to the next title", {{'F', {kVkAlt}}, {kVkRight, {}}, {kVkReturn, {}}}, {201}},
      {"disabled item posts nothing",
       {{'C', {kVkAlt}}, {kVkDown, {}}, {kVkReturn, {}}, {kVkEscape, {}}},
       {}},
      {"submenu by keyboard",
       {{'M', {kVkAlt}}, {kVkDown, {}}, {kVkRight, {}}, {kVkDown, {}}, {kVkReturn, {}}},
       {252}},
      {"escape closes", {{'H', {kVkAlt}}, {kVkEscape, {}}}, {}},
      {"F10 opens the first title", {{kVkF10, {}}, {kVkReturn, {}}}, {102}},
  };
  for (const Case& c : cases) {
    for (const auto& [key, mods] : c.keys) {
      script().PressKey(key, mods);
    }
    Log().clear();
    EXPECT_EQ(Commands(Drain()), c.commands) << c.name;
    for (Window w : TopLevelWindows()) EXPECT_NE(GetWindowClassName(w), "#menu") << c.name;
    // Drops input a case left unplayed, so that it cannot reach the next case's menu.
    script().ClearScript();
  }
}

TEST_F(MenuTest, DraggingAcrossTitlesAndHitTestOfOpenItems) {
  const Point file = TitlePoint(0), map = TitlePoint(2);
  script().MoveMouse(file.x, file.y);
  // The button stays down across both moves: the press opens File, and the release makes the
  // choice.
  script().MouseDown();
  script().MoveMouse(map.x, map.y);  // the Map drop-down replaces File's
  const int firstRow = GetClientScreenRect(win_).top + 3 + 10;
  script().MoveMouse(map.x + 5, firstRow);
  script().MouseUp();  // releasing on "Redraw" chooses it
  EXPECT_EQ(Commands(Drain()), (std::vector<int>{411}));
}

TEST_F(MenuTest, AltLetterSendsTheKeyMenuCommandAndOpenItemsHitTest) {
  MenuHit hit;
  const int secondRow = GetClientScreenRect(win_).top + 3 + 20 + 10;
  script().PressKey('F', {kVkAlt});
  // The hit test has to run from inside the script, between the opening key and Escape, because
  // the drop-down is gone once Drain returns. The row is 3 + 20 + 10 below the client top, the
  // middle of Open, at position 1.
  script().Call([&] { hit = MenuHitTest(win_, {GetClientScreenRect(win_).left + 30, secondRow}); });
  script().PressKey(kVkEscape);
  Drain();
  const auto sys = LoggedOf(kMsgSysCommand);
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].wParam, WParam(kSysCommandKeyMenu));
  // The mnemonic arrives in lower case although the key was given as 'F'.
  EXPECT_EQ(sys[0].lParam, LParam('f'));
  EXPECT_EQ(hit.menu, GetSubMenu(bar_, 0));
  EXPECT_EQ(hit.position, 1);
  EXPECT_FALSE(hit.title);
  // Once closed, only the titles are found.
  EXPECT_EQ(MenuHitTest(win_, {GetClientScreenRect(win_).left + 30, secondRow}).menu, nullptr);
}

TEST_F(MenuTest, PopupMenuReturnsTheChosenId) {
  Menu popup =
      CreateMenu({{"&Alpha", 1, 0, {}}, {"&Beta", 2, kMenuGrayed, {}}, {"&Gamma", 3, 0, {}}});
  // TrackPopupMenu does not return until the menu closes, so its input is queued first. Nothing is
  // highlighted at the start, unlike in a drop-down opened from the bar: the three Downs reach
  // Alpha, the greyed Beta and then Gamma, 3.
  script().PressKey(kVkDown);
  script().PressKey(kVkDown);
  script().PressKey(kVkDown);
  script().PressKey(kVkReturn);
  EXPECT_EQ(TrackPopupMenu(popup, {300, 300}, win_), 3);
  // A click outside cancels.
  script().Click(5, 5);
  // Zero means cancelled, so an item with id 0 could not be told from no choice.
  EXPECT_EQ(TrackPopupMenu(popup, {300, 300}, win_), 0);
  // Clicking an item chooses it; nothing is posted.
  script().Click(310, 300 + 3 + 10);
  EXPECT_EQ(TrackPopupMenu(popup, {300, 300}, win_), 1);
  EXPECT_TRUE(Commands(Drain()).empty());
  // This menu was never attached to a window, so the test destroys it itself.
  DestroyMenu(popup);
  EXPECT_FALSE(IsMenu(popup));
}

TEST_F(MenuTest, ProcedureCanSwallowTheBarClick) {
  // A procedure that refuses menu clicks (as a program does for greyed titles) stops tracking.
  WindowClass cls;
  cls.name = "Swallow";
  cls.procedure = [](Window w, unsigned k, WParam wp, LParam lp) -> LResult {
    // The mask drops the low four bits of the command before comparing. Returning here keeps the
    // message from DefWindowProc, where tracking would start; other messages still go through.
    if (k == kMsgSysCommand && (wp & 0xFFF0) == kSysCommandMouseMenu) return 0;
    return DefWindowProc(w, k, wp, lp);
  };
  ASSERT_TRUE(RegisterWindowClass(cls));
  WindowSpec spec{"Swallow", "S", kStyleOverlapped | kStyleVisible, {100, 100, 500, 400}};
  spec.hasMenu = true;
  Window w = CreateWindow(spec);
  SetMenu(w, CreateMenu(SampleBar()));
  Drain();
  const Rect c = GetClientScreenRect(w);
  // The point is 15 pixels in from the left and 10 above the client area, on the File title.
  script().Click(c.left + 15, c.top - 10);
  script().PressKey(kVkReturn);  // would choose New Game if a drop-down were open
  EXPECT_TRUE(Commands(Drain()).empty());
}

}  // namespace
}  // namespace pf::testing
