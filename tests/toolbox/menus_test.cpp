// The menu resources of both languages, menu commands, shortcuts and the item operations.
#include "toolbox/ui/menus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/preferences.h"
#include "platform/ui/headless.h"
#include "platform/ui/keys.h"
#include "platform/ui/window.h"
#include "toolbox/resources.h"
#include "toolbox/ui/events.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

namespace {

// Entries in each menu of the bar, in bar order. Separators count, because they take up a position
// too.
constexpr int kItemCounts[8] = {14, 4, 25, 27, 12, 16, 28, 3};

// Parses the named menu resource directly, without building a live menu. The checks here are
// EXPECT because a function that returns a value cannot use ASSERT, so a failed parse is reported
// and the caller still gets a bar, possibly an empty one.
std::vector<pf::MenuItemSpec> ReadBar(const char* name) {
  pf::ResourceData data = g_programModule->FindNamed(pf::ResourceType(4), name);
  std::vector<pf::MenuItemSpec> bar;
  std::string error;
  EXPECT_TRUE(data);
  EXPECT_TRUE(ParseMenuResource(data.data, data.size, &bar, &error)) << error;
  return bar;
}

// The program module is opened once for the suite, while the window and menu bar are rebuilt for
// each test, because tests grey, check and rename items. The tests reach the menus through global
// handles such as g_fileMenu, which KeepMenuHandles sets from the bar.
class MenusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  }
  static void TearDownTestSuite() { CloseProgramModule(); }

  void SetUp() override {
    pf::SetBackend(nullptr);
    pf::Headless().Reset();
    pf::ResetWindowSystem();
    pf::WindowClass cls;
    // The class has to be registered before NewProgramWindow asks for it by name.
    cls.name = kMainWindowClass;
    cls.procedure = &pf::DefWindowProc;
    ASSERT_TRUE(pf::RegisterWindowClass(cls));
    g_mainWindow = NewProgramWindow(kMainWindowClass, nullptr, ShortRect{40, 20, 500, 700}, "Main",
                                    1, 99, nullptr);
    ASSERT_NE(g_mainWindow, nullptr);
    std::string error;
    bar_ = LoadMenuBar(1, &error);
    ASSERT_NE(bar_, nullptr) << error;
    pf::SetMenu(g_mainWindow->window, bar_);
    KeepMenuHandles(bar_);
  }
  void TearDown() override {
    // The global handles are let go before the bar they belong to is destroyed.
    KeepMenuHandles(nullptr);
    DisposeProgramWindow(g_mainWindow);
    g_mainWindow = nullptr;
    pf::DestroyMenu(bar_);
    // Some tests switch to French, and the language is a global that would carry over into the
    // next test.
    g_language = 1;
    pf::ResetWindowSystem();
    pf::Headless().Reset();
  }

  // Holds the keys down (as the window system sees them) while fn runs.
  template <typename Fn>
  void Holding(const std::vector<int>& keys, Fn fn) {
    for (int k : keys) pf::Headless().KeyDown(k);
    // Takes the key messages off the queue before fn runs, so that the keys already count as held
    // when fn reads them.
    Drain();
    fn();
    for (int k : keys) pf::Headless().KeyUp(k);
    Drain();
  }
  // Drops messages without dispatching them, until the queue is empty or a paint message comes up.
  // Nothing here does the painting that such a message asks for.
  static void Drain() {
    pf::Message m;
    while (pf::PeekMessage(&m, true) && m.kind != pf::kMsgPaint) {
    }
  }

  MenuHandle bar_ = nullptr;
};

// Packs a menu choice as the toolbox returns it, with the menu number in the high half and the
// item, counted from 1, in the low half.
std::int32_t Result(int menu, int item) {
  return (menu << 16) + item;
}

TEST_F(MenusTest, EveryPositionCarriesItsCommandId) {
  for (const char* name : {MENU_RESOURCE_ENGLISH, MENU_RESOURCE_FRENCH}) {
    SCOPED_TRACE(name);
    std::vector<pf::MenuItemSpec> bar = ReadBar(name);
    ASSERT_EQ(bar.size(), 8u);
    for (int m = 0; m < 8; ++m) {
      ASSERT_EQ(int(bar[m].items.size()), kItemCounts[m]) << bar[m].text;
      for (int p = 1; p <= kItemCounts[m]; ++p) {
        const pf::MenuItemSpec& item = bar[m].items[p - 1];
        // A separator has no command, but its position still counts, so the ids on either side of
        // it leave a gap.
        if (item.flags & pf::kMenuSeparator) continue;
        // This entry opens the submenu. Its nine items have ids 251 to 259 instead of following
        // the rule below, by which the 25th item of the third menu has id 325.
        if (m == 3 && p == 21) {
          ASSERT_EQ(item.items.size(), 9u);
          for (int s = 1; s <= 9; ++s) EXPECT_EQ(item.items[s - 1].id, 250 + s);
          continue;
        }
        EXPECT_TRUE(item.items.empty());
        EXPECT_EQ(item.id, 100 * (m + 1) + p) << item.text;
        EXPECT_FALSE(item.text.empty());
      }
    }
  }
}

TEST_F(MenusTest, BothLanguagesHaveTheSameShapeAndOwnTexts) {
  std::vector<pf::MenuItemSpec> en = ReadBar(MENU_RESOURCE_ENGLISH);
  std::vector<pf::MenuItemSpec> fr = ReadBar(MENU_RESOURCE_FRENCH);
  ASSERT_EQ(en.size(), fr.size());
  EXPECT_EQ(en[0].items[13].text, "Quit\tCtrl+Q");
  EXPECT_EQ(en[3].items[24].text, "Change Overlay\tShift + F5");
  EXPECT_EQ(fr[0].items[13].text, "Quitter\tCtrl+Q");
  // Accented texts arrive in the program's 8-bit character set.
  EXPECT_EQ(fr[5].text, "R&\xE9seau");
  // Flags and ids must agree place by place, so that one id means the same command in both
  // languages. Only the texts may differ.
  for (std::size_t m = 0; m < en.size(); ++m) {
    for (std::size_t p = 0; p < en[m].items.size(); ++p) {
      EXPECT_EQ(en[m].items[p].flags, fr[m].items[p].flags);
      EXPECT_EQ(en[m].items[p].id, fr[m].items[p].id);
    }
  }
}

TEST_F(MenusTest, LoadedHandlesFollowTheBar) {
  // The pf calls count positions from 0, so position 13 is item 14 and has id 114. The toolbox's
  // own item calls count from 1.
  EXPECT_EQ(pf::GetMenuItemId(g_fileMenu, 13), 114);
  EXPECT_EQ(pf::GetMenuItemId(g_ordersMenu, 24), 325);
  EXPECT_EQ(pf::GetMenuItemId(g_helpMenu, 2), 803);
  EXPECT_EQ(pf::GetMenuItemId(g_plottingMenu, 2), 253);
  EXPECT_EQ(pf::GetMenuItemText(g_fileMenu, 1, pf::MenuBy::kPosition), "New Game...\tCtrl+N");
}

TEST_F(MenusTest, DecodeMenuCommandInBothLanguages) {
  struct Case {
    int language;
    unsigned id;
    std::int32_t result;
  };
  // The hundreds of the id pick the menu and the rest is the item, so 325 is item 25 of menu 203,
  // or of 303 in French. Ids 251 to 259 belong to the submenu, numbered 250 in English and 251 in
  // French. Id 250 lies just outside that range and decodes by the ordinary rule, as item 50 of
  // menu 202.
  const Case cases[] = {
      {1, 325, Result(203, 25)}, {2, 325, Result(303, 25)}, {1, 253, Result(250, 3)},
      {2, 253, Result(251, 3)},  {1, 114, Result(201, 14)}, {2, 803, Result(308, 3)},
      {1, 259, Result(250, 9)},  {1, 250, Result(202, 50)},
  };
  for (const Case& c : cases) {
    g_language = std::int16_t(c.language);
    g_event.windowMessage.wParam = c.id;
    EXPECT_EQ(DecodeMenuCommand(), c.result) << c.id << " in " << c.language;
  }
}

TEST_F(MenusTest, ShortcutsReadTheLiveKeys) {
  struct Case {
    std::vector<int> held;
    int character;
    std::int32_t result;
  };
  // The held modifiers must match the shortcut: Ctrl+Q quits, but Ctrl+Shift+Q and Alt+Q give 0.
  // The = and + characters both lead to the same item, with Shift held for the second.
  const Case cases[] = {
      {{pf::kVkControl}, 'q', Result(201, 14)},
      {{pf::kVkControl}, '5', Result(203, 5)},
      {{pf::kVkControl}, '=', Result(207, 10)},
      {{pf::kVkControl}, 'm', Result(204, 19)},
      {{pf::kVkControl}, 'y', 0},
      {{pf::kVkControl, pf::kVkShift}, 'u', Result(203, 13)},
      {{pf::kVkControl, pf::kVkShift}, '+', Result(207, 10)},
      {{pf::kVkControl, pf::kVkShift}, 'q', 0},
      {{pf::kVkAlt}, 'L', Result(204, 14)},
      {{pf::kVkAlt}, 'q', 0},
  };
  for (const Case& c : cases) {
    Holding(c.held, [&] { EXPECT_EQ(MenuKeyEquivalent(c.character), c.result) << c.character; });
  }

  // Ctrl+Shift+D duplicates and makes the event carry Shift.
  g_event.modifiers = MODIFIER_CONTROL;
  Holding({pf::kVkControl, pf::kVkShift},
          [&] { EXPECT_EQ(MenuKeyEquivalent('d'), Result(203, 17)); });
  // The event carried Control alone before the call, so the Shift bit shows that the call changed
  // the event as well as returning a result.
  EXPECT_EQ(g_event.modifiers, MODIFIER_CONTROL | MODIFIER_SHIFT);

  // French menus still answer with the English numbers.
  g_language = 2;
  // DecodeMenuCommand gives menu 303 for this same item in French, but the shortcut gives 203.
  Holding({pf::kVkControl}, [&] { EXPECT_EQ(MenuKeyEquivalent('f'), Result(203, 25)); });
}

TEST_F(MenusTest, GreyedItemsHaveNoShortcut) {
  DisableMenuItemAt(g_fileMenu, 14);
  // Position 8 is the ninth item. It is disabled rather than greyed, and its shortcut must fall
  // silent as well.
  pf::EnableMenuItem(g_mapMenu, 8, pf::MenuBy::kPosition, pf::kMenuDisabled);
  Holding({pf::kVkControl}, [&] {
    EXPECT_EQ(MenuKeyEquivalent('q'), 0);
    EXPECT_EQ(MenuKeyEquivalent('h'), 0);
    // Another item of the same menu still answers, so the state is checked item by item.
    EXPECT_EQ(MenuKeyEquivalent('n'), Result(201, 2));
  });
  EnableMenuItemAt(g_fileMenu, 14);
  // The shortcut works again as soon as the item is enabled, with no reloading of the menu.
  Holding({pf::kVkControl}, [&] { EXPECT_EQ(MenuKeyEquivalent('q'), Result(201, 14)); });
}

TEST_F(MenusTest, ItemOperations) {
  // Item 0 is the title at the menu's bar position; the submenu has none.
  DisableMenuItemAt(g_networkMenu, 0);
  EXPECT_EQ(pf::GetMenuState(bar_, 5, pf::MenuBy::kPosition) & pf::kMenuGrayed,
            int(pf::kMenuGrayed));
  EnableMenuItemAt(g_networkMenu, 0);
  EXPECT_EQ(pf::GetMenuState(bar_, 5, pf::MenuBy::kPosition) & pf::kMenuGrayed, 0);
  DisableMenuItemAt(g_plottingMenu, 0);
  // The submenu has no title in the bar, so the call above must leave the eight titles as they
  // were.
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pf::GetMenuState(bar_, i, pf::MenuBy::kPosition) & pf::kMenuGrayed, 0);
  }

  // Renaming keeps id, check mark and state.
  CheckMenuItemFlag(g_optionsMenu, 5, 1);
  DisableMenuItemAt(g_optionsMenu, 5);
  // The item is already checked and greyed at this point, so the checks below show that renaming
  // kept both. Item 5 here is position 4 in the pf calls.
  SetMenuItemText(g_optionsMenu, 5, "Change Combat Speed [30]...");
  EXPECT_EQ(pf::GetMenuItemText(g_optionsMenu, 4, pf::MenuBy::kPosition),
            "Change Combat Speed [30]...");
  EXPECT_EQ(pf::GetMenuItemId(g_optionsMenu, 4), 705);
  int state = pf::GetMenuState(g_optionsMenu, 4, pf::MenuBy::kPosition);
  EXPECT_TRUE(state & pf::kMenuChecked);
  EXPECT_TRUE(state & pf::kMenuGrayed);

  CheckMenuItemCode(g_optionsMenu, 5, 0);
  EXPECT_FALSE(pf::GetMenuState(g_optionsMenu, 4, pf::MenuBy::kPosition) & pf::kMenuChecked);
  // The low byte of 256 is zero, so this also shows that the code is not cut to 8 bits, which
  // would clear the mark.
  CheckMenuItemCode(g_optionsMenu, 5, 256);
  EXPECT_TRUE(pf::GetMenuState(g_optionsMenu, 4, pf::MenuBy::kPosition) & pf::kMenuChecked);
  RedrawMenuBar();
}

TEST(MenuResourceTest, MalformedResourcesAreRefused) {
  // Turns 16-bit words into bytes, low byte first, so 0x90 becomes 90 00.
  auto words = [](std::vector<std::uint16_t> w) {
    std::vector<std::uint8_t> bytes;
    for (std::uint16_t v : w) {
      bytes.push_back(std::uint8_t(v));
      bytes.push_back(std::uint8_t(v >> 8));
    }
    return bytes;
  };
  // A resource starts with two header words. Each item is then a flags word, an id and a text
  // ending in 0, and a popup, marked by 0x10, leaves out the id. The 0x80 bit marks the last item
  // of its level.
  const std::vector<std::vector<std::uint8_t>> bad = {
      {},
      words({0}),
      words({1, 0, 0x80, 5, 'A', 0}),  // not the classic layout
      words({0, 0, 0x00, 5, 'A', 0}),  // no end mark
      words({0, 0, 0x80, 5, 'A'}),     // unterminated text
      words({0, 0, 0x90, 'F', 0}),     // popup without items
      words({0,   0, 0x90, 'A', 0, 0x90, 'B', 0, 0x90, 'C', 0,   0x90,
             'D', 0, 0x90, 'E', 0, 0x90, 'F', 0, 0x80, 1,   'x', 0}),  // nested too deeply
  };
  for (const auto& data : bad) {
    std::vector<pf::MenuItemSpec> items;
    std::string error;
    EXPECT_FALSE(ParseMenuResource(data.data(), data.size(), &items, &error));
    EXPECT_FALSE(error.empty());
    // A refused resource must leave no half-read items behind, even when the fault comes after
    // some valid ones.
    EXPECT_TRUE(items.empty());
  }
  // One popup with three items: a plain one, a separator written as zero flags, zero id and empty
  // text, and a last one whose 0x88 is the end mark plus the check mark.
  std::vector<std::uint8_t> good =
      words({0, 0, 0x90, 'F', 0, 0x00, 101, 'A', 0, 0, 0, 0, 0x88, 103, 'Q', 0});
  std::vector<pf::MenuItemSpec> items;
  // The error text is optional, so a null pointer is accepted here.
  ASSERT_TRUE(ParseMenuResource(good.data(), good.size(), &items, nullptr));
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].items.size(), 3u);
  EXPECT_EQ(items[0].items[1].flags, unsigned(pf::kMenuSeparator));
  // Comparing the whole value shows that the end mark 0x80 is not passed on in the item's flags.
  EXPECT_EQ(items[0].items[2].flags, unsigned(pf::kMenuChecked));
  EXPECT_EQ(items[0].items[2].id, 103);
}

}  // namespace
