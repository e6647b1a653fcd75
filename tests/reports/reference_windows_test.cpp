// The reference windows driven headless: the Unit and Weapon Data Bases, the Photo Database and
// the Unit Information window, with the photos the build draws; and the photo generator itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/scenario_module.h"
#include "gamedata/terrain_map.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/pe_module.h"
#include "platform/ui/bmp.h"
#include "platform/ui/draw.h"
#include "platform/ui/png.h"
#include "reports/bitmap_palette.h"
#include "reports/photo_list.h"
#include "reports/unit_lists.h"
#include "reports/weapon_reference.h"
#include "reports/ui/photo_database_window.h"
#include "reports/ui/unit_database_window.h"
#include "reports/ui/unit_info_window.h"
#include "reports/ui/weapon_database_window.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/game_loading.h"
#include "shell/menu_states.h"
#include "shell/shell_fixture.h"
#include "shell/window_steps.h"
#include "toolbox/colors.h"
#include "toolbox/resources.h"
#include "toolbox/texts.h"
#include "toolbox/ui/port_drawing.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/scrolling_list.h"

namespace fs = std::filesystem;

namespace {

// The pictures and list file the build has already drawn. The tests only read from here: they copy
// what a case needs into root_ or compare against it.
const fs::path kPhotos = fs::path(KORVAN_BINARY_DIR) / "generated" / "photos" / "zPhotos";

std::string Artifact(const char* name) {
  return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
}

// Reads in binary so that the CR LF line ends and picture bytes arrive unchanged. A file that
// cannot be read gives an empty string, not an error, so it is the parse or decode that follows
// which catches a missing file.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Fixture for the reference windows. A test first queues its keys, clicks and Look checks with
// Steps and then calls the window's run function, which plays them and returns once the window has
// closed; each script therefore has to end by closing what it opened. A Look receives the window
// in front at that point of the script. The filters and the STANAG view are globals shared with
// the windows, so they are reset around each test.
class ReferenceWindows : public WindowStepsTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    LoadUnitTypes();
    LoadWeaponTables();
    // Tests assign nationFilter directly, so the preferences are copied before any test body runs
    // and put back in TearDown.
    savedFilters_ = g_listFilterPrefs;
    // Kind filters and the STANAG view outlive the window that set them, so clicks made in one
    // test would otherwise change the lists seen by the next.
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    g_stanagView = 0;
    // CopyPhotos and the tests that write their own files here expect the directory to exist.
    fs::create_directories(root_ / "zPhotos");
  }
  void TearDown() override {
    g_listFilterPrefs = savedFilters_;
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    g_stanagView = 0;
    // The base class goes last, after the globals it does not know of are back.
    ShellTest::TearDown();
  }

  // The photos of the numbers (and the list file) beside the program.
  void CopyPhotos(std::initializer_list<int> numbers, bool list = false) {
    for (int n : numbers) {
      const std::string name = std::to_string(n) + ".bmp";
      // Overwriting lets a test ask for the same number twice, as when two units share a type. A
      // missing source throws, which fails the test at once.
      fs::copy_file(kPhotos / name, root_ / "zPhotos" / name, fs::copy_options::overwrite_existing);
    }
    if (list) {
      fs::copy_file(kPhotos / "000 Photo List.txt", root_ / "zPhotos" / "000 Photo List.txt",
                    fs::copy_options::overwrite_existing);
    }
  }

  // Gives null when the window in front has no such item, so a check can tell that another window
  // has taken its place.
  static ScrollingList* ListOf(PortRecord* d, int id) {
    DialogItem* item = FindDialogItem(d, id);
    return item != nullptr ? item->list : nullptr;
  }
  // The list counts its selection from 1 and uses 0 for none; this returns a row counted from 0.
  // So -1 means the list is there with nothing selected, and -2 means there is no list at all.
  static int Selected(PortRecord* d, int id) {
    ScrollingList* list = ListOf(d, id);
    return list != nullptr ? list->selected - 1 : -2;
  }
  // The row counts from 0, as Selected returns it. The item must exist and be a list, since the
  // result of ListOf is passed on unchecked.
  static std::string RowText(PortRecord* d, int id, int row) {
    char text[256] = {};
    int length = 0;
    GetListRowText(text, &length, row, ListOf(d, id));
    return text;
  }
  // Keeps the order of the window's item chain. The STANAG test depends on that, as it finds table
  // cells by their distance from a heading.
  static std::vector<std::string> Labels(PortRecord* d) {
    std::vector<std::string> texts;
    for (DialogItem* i = d->firstItem; i != nullptr; i = i->next) {
      if (i->kind == ITEM_LABEL || i->kind == ITEM_STATIC_TEXT) texts.push_back(i->text);
    }
    return texts;
  }
  // A bitmap item that holds no bitmap does not count, so this tells whether a photo was really
  // loaded rather than whether room was left for one.
  static bool HasBitmap(PortRecord* d) {
    for (DialogItem* i = d->firstItem; i != nullptr; i = i->next) {
      if (i->kind == ITEM_BITMAP && i->bitmap != nullptr) return true;
    }
    return false;
  }

  ListFilterPrefs savedFilters_;
};

TEST_F(ReferenceWindows, UnitDataBaseOnAHiddenTypeSelectsItAndLeavesTheFiltersAsTheyWere) {
  CopyPhotos({1001});
  g_listFilterPrefs.nationFilter = 0xdfff & ~NATION_US;  // the type's nation is off
  g_kindFilters[KIND_INFANTRY] = 1;
  uint8_t before[LIST_FILTER_PREFS_SIZE], after[LIST_FILTER_PREFS_SIZE];
  // Comparing the encoded form covers everything the encoder writes, not only the nation filter
  // changed above.
  EncodeListFilterPrefs(g_listFilterPrefs, before);
  Steps({Look([](PortRecord* d) {
           EXPECT_NE(RowText(d, ITEM_RECORD_LIST, Selected(d, ITEM_RECORD_LIST)).find("M1A2"),
                     std::string::npos);
           EXPECT_TRUE(HasBitmap(d)) << "the tank's photo";
           EXPECT_GT(ListRowCount(ListOf(d, ITEM_DATA_LINES)), 5);
         }),
         Shot("unit-database.png"), Key(pf::kVkEscape)});
  // The infantry filter hides the tank as well.
  EXPECT_EQ(RunUnitDataBaseWindow(1001), 0);
  EncodeListFilterPrefs(g_listFilterPrefs, after);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
  EXPECT_EQ(g_kindFilters[KIND_INFANTRY], 1) << "the user's kind filter is on again";
}

// Every filter of both windows, set as a click sets it, hides a record; the window opened on
// that record lists it, selects it in view and shows its data, its boxes showing the filters it
// lists by; on closing the user's filters are back.
TEST_F(ReferenceWindows, ADataBaseOpenedOnARecordAnyFilterHidesShowsItAndKeepsTheFilters) {
  struct Window {
    const char* name;
    int (*run)(int id);
    bool units;
    std::vector<int> boxes;  // every filter box the window has
  };
  std::vector<int> nationBoxes;
  // The item range may hold ids that stand for no nation; those give a zero bit and are skipped.
  for (int box = ITEM_NATION_FIRST; box <= ITEM_NATION_OTHER; ++box)
    if (NationBitOfItem(box) != 0) nationBoxes.push_back(box);
  std::vector<int> unitBoxes = nationBoxes;
  // The kind boxes and the era boxes form one unbroken range of item ids, so a single loop takes
  // in both.
  for (int box = ITEM_KIND_FIRST; box <= ITEM_ERA_POST_WWII; ++box) unitBoxes.push_back(box);
  std::vector<int> weaponBoxes;  // no weapon is Civil: that box hides none
  for (int box : nationBoxes)
    if (NationBitOfItem(box) != NATION_CIVIL) weaponBoxes.push_back(box);
  const Window windows[] = {{"Unit Data Base", RunUnitDataBaseWindow, true, unitBoxes},
                            {"Weapon Data Base", RunWeaponDataBaseWindow, false, weaponBoxes}};
  // These counts stop the loops below from passing on a box list that came out short. With one
  // Civil box, 13 weapon boxes mean 14 nation boxes, which leaves 16 kind and era boxes in the 30.
  ASSERT_EQ(unitBoxes.size(), 30u);
  ASSERT_EQ(weaponBoxes.size(), 13u);
  for (const Window& w : windows) {
    for (int box : w.boxes) {
      SCOPED_TRACE(std::string(w.name) + ", box " + std::to_string(box));
      // Each round starts with all nations on and no kind chosen, so the box applied next is the
      // only filter that can hide anything.
      g_listFilterPrefs.nationFilter = ALL_NATIONS;
      std::memset(g_kindFilters, 0, sizeof g_kindFilters);
      ASSERT_TRUE(ApplyFilterItem(box));
      // The window sets the filter aside, so its box must read the opposite of what it reads now.
      // A nation box just switched off reads 0 here and 1 in the window; a kind box just switched
      // on reads 1 here and 0 there.
      const int shownBy = FilterItemValue(box) == 0 ? 1 : 0;  // what the box reads set aside
      // The last record in display order that the filter hides.
      std::vector<std::int32_t> ids(size_t(g_unitTypeCount + g_weaponCount + 10));
      std::vector<ListLine> lines(ids.size());
      int count = 0;
      if (w.units) {
        BuildUnitTypeList(0, &count, ids.data(), lines.data());
      } else {
        // The weapon list needs its row count beforehand, while the unit list reports its own;
        // that is why the two branches differ.
        CountFilteredWeapons(&count);
        BuildWeaponList(count, ids.data(), lines.data());
      }
      // Only the first count entries were filled in. The rest are still zero and must stay out of
      // the set.
      const std::set<int> listed(ids.begin(), ids.begin() + count);
      // Zero stands for nothing found yet, and ends the search as soon as it changes. Searching
      // from the end picks a record low in the full list, which gives the in-view check below
      // something to catch.
      int hidden = 0;
      if (w.units) {
        for (int j = UNIT_DISPLAY_ORDER_SIZE - 1; j >= 1 && hidden == 0; --j)
          if (listed.count(UNIT_DISPLAY_ORDER[j]) == 0) hidden = UNIT_DISPLAY_ORDER[j];
      } else {
        for (int j = WEAPON_DISPLAY_ORDER_SIZE - 1; j >= 0 && hidden == 0; --j)
          if (listed.count(WEAPON_DISPLAY_ORDER[j]) == 0) hidden = WEAPON_DISPLAY_ORDER[j];
      }
      ASSERT_NE(hidden, 0) << "the filter hides nothing";
      char line[LIST_LINE_SIZE] = {};
      std::string name;
      if (w.units) {
        UnitTypeLine(hidden, line);
        // Unit names start at string 1000 and weapon names at 4000, each offset by the record's
        // nameIndex. Weapon ids run from 1000, so id 1004 is g_weapons[4].
        name = LoadTextString(1000 + UnitTypeOf(hidden)->nameIndex);
      } else {
        WeaponLine(hidden, line);
        name = LoadTextString(4000 + g_weapons[hidden - 1000].nameIndex);
      }
      // The record number as the panel writes it: a fixed text followed by the id. It tells apart
      // records that share a name.
      const std::string dbId = LoadTextString(5766) + std::to_string(hidden);
      // Copied after the box was applied, so the copy includes the very filter the window has to
      // lift and then restore.
      const ListFilterPrefs userPrefs = g_listFilterPrefs;
      std::uint8_t userKinds[KIND_FILTER_COUNT];
      std::memcpy(userKinds, g_kindFilters, sizeof userKinds);

      // If the Look never runs, this text reaches the comparison after the window closes and says
      // why it failed.
      std::string shown = "<no window>";
      Steps({Look([&](PortRecord* d) {
               ScrollingList* list = ListOf(d, ITEM_RECORD_LIST);
               // A failed ASSERT leaves only this Look. The Escape queued after it still closes
               // the window, and the placeholder in shown then fails the test.
               ASSERT_NE(list, nullptr);
               const int row = Selected(d, ITEM_RECORD_LIST);
               shown = row >= 0 ? RowText(d, ITEM_RECORD_LIST, row) : "<no row selected>";
               // Selecting the record is not enough: the list must also have scrolled so that the
               // row lies on the visible page.
               ASSERT_GE(row, list->firstVisible);
               ASSERT_LT(row, list->firstVisible + ListRowsPerPage(list)) << "out of view";
               // The selected row is drawn as selected where it stands.
               const int y = list->rect.top + (row - list->firstVisible) * list->rowHeight + 1;
               // Masking with 0xFFFFFF compares the three colour bytes and ignores the top byte,
               // which is not part of the colour.
               EXPECT_EQ(pf::GetPixelAt(*d->dc, list->rect.left + 2, y) & 0xFFFFFF,
                         g_red & 0xFFFFFF);
               const std::vector<std::string> labels = Labels(d);
               EXPECT_NE(std::find(labels.begin(), labels.end(), name), labels.end())
                   << "the panel names another record";
               bool idShown = false;
               // The unit window gives the number as a whole row of its data list. The weapon
               // window has it at the end of a label, so there only the ending is compared.
               if (w.units) {
                 ScrollingList* data = ListOf(d, ITEM_DATA_LINES);
                 for (int r = 0; data != nullptr && r < ListRowCount(data); ++r)
                   idShown |= RowText(d, ITEM_DATA_LINES, r) == dbId;
               } else {
                 // The length is tested first because the subtraction is unsigned: for a label
                 // shorter than dbId it would wrap to a huge position and compare would throw.
                 for (const std::string& t : labels)
                   idShown |= t.size() >= dbId.size() &&
                              t.compare(t.size() - dbId.size(), dbId.size(), dbId) == 0;
               }
               EXPECT_TRUE(idShown) << dbId;
               EXPECT_EQ(GetItemValue(d, box, 0), shownBy) << "the box shows a filter not used";
             }),
             Key(pf::kVkEscape)});
      EXPECT_EQ(w.run(hidden), 0);
      EXPECT_EQ(shown, line);
      // The user's filters must be back although the window listed by others while it was open.
      EXPECT_EQ(g_listFilterPrefs.nationFilter, userPrefs.nationFilter);
      EXPECT_EQ(std::memcmp(g_kindFilters, userKinds, sizeof userKinds), 0);
    }
  }
}

// A window asked for an id that has no record (an order-of-battle entry of a damaged file) shows
// no record at all, never another in its place; the filters come back as for any other.
TEST_F(ReferenceWindows, ADataBaseOpenedOnAnIdWithoutARecordShowsNone) {
  // Valid ids run from 1001 to 1000 plus the count, so one more is the first id past the end: 1028
  // types end at 2028, and the case asks for 2029. The id 3 lies below the range of types
  // altogether.
  struct Case {
    const char* name;
    int (*run)(int id);
    int id;
  } cases[] = {{"Unit Data Base", RunUnitDataBaseWindow, 1000 + g_unitTypeCount + 1},
               {"Unit Data Base, a marker kind", RunUnitDataBaseWindow, 3},
               {"Weapon Data Base", RunWeaponDataBaseWindow, 1000 + g_weaponCount + 1}};
  // Both filters are set so that the checks after closing have something other than the defaults
  // to find restored.
  g_listFilterPrefs.nationFilter = 0xdfff & ~NATION_US;
  g_kindFilters[KIND_TANKS] = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts at -2 so that the -1 expected below can only have come from the Look, with the list
    // present and nothing selected in it.
    int selected = -2, dataLines = 0;
    std::vector<std::string> labels;
    Steps({Look([&](PortRecord* d) {
             selected = Selected(d, ITEM_RECORD_LIST);
             labels = Labels(d);
             // The count stays 0 when the window has no data list, so both a missing list and an
             // empty one pass as showing no data.
             if (ScrollingList* data = ListOf(d, ITEM_DATA_LINES)) dataLines = ListRowCount(data);
             EXPECT_EQ(FindDialogItem(d, ITEM_FIRST_INFO_BUTTON), nullptr) << "a type's weapons";
           }),
           Key(pf::kVkDown),
           Look([&](PortRecord* d) {
             EXPECT_EQ(Selected(d, ITEM_RECORD_LIST), 0) << "the arrow goes to the first row";
           }),
           Key(pf::kVkEscape)});
    EXPECT_EQ(c.run(c.id), 0);
    EXPECT_EQ(selected, -1) << "a row is selected";
    EXPECT_EQ(dataLines, 0) << "a type's data lines";
    // The record number's fixed text is searched for in every label, so a panel for any record
    // would be noticed, not just one for the id asked for.
    for (const std::string& t : labels)
      EXPECT_EQ(t.find(LoadTextString(5766)), std::string::npos) << "a record is shown: " << t;
    EXPECT_EQ(g_listFilterPrefs.nationFilter, 0xdfff & ~NATION_US);
    EXPECT_EQ(g_kindFilters[KIND_TANKS], 1);
  }
}

TEST_F(ReferenceWindows, UnitDataBaseArrowsFiltersAndAMissingPhoto) {
  // Acronyms reads its text from zHelp beside the program, which SetUp does not create.
  fs::create_directories(root_ / "zHelp");
  fs::copy_file(fs::path(KORVAN_SOURCE_DIR) / "resources" / "help" / "002.txt", root_ / "zHelp" / "002.txt");
  g_listFilterPrefs.nationFilter = ALL_NATIONS;
  // Rows 0.. are the pseudo-types; the arrows walk the rows and rebuild the panel.
  Steps({Look([](PortRecord* d) { EXPECT_EQ(Selected(d, ITEM_RECORD_LIST), 0); }),
         Key(pf::kVkDown), Key(pf::kVkDown), Key(pf::kVkDown), Key(pf::kVkDown),
         Look([](PortRecord* d) {
           EXPECT_EQ(Selected(d, ITEM_RECORD_LIST), 4);
           bool missing = false;
           // No photo was copied for this test, so the panel has to put this sentence where the
           // picture would be. Row 4 holds type 1714.
           for (const std::string& t : Labels(d))
             missing |= t == "Photo not available for unit type 1714.";
           EXPECT_TRUE(missing) << "no photo beside the program";
         }),
         Key(pf::kVkUp),
         Look([](PortRecord* d) { EXPECT_EQ(Selected(d, ITEM_RECORD_LIST), 3); }),
         // A filter click goes back to the first row and narrows the list.
         ClickItem(210),  // GM off
         Look([](PortRecord* d) {
           EXPECT_EQ(Selected(d, ITEM_RECORD_LIST), 0);
           // The full list has 1028 rows, and switching GM off takes its 111 types out, leaving
           // 917.
           EXPECT_EQ(ListRowCount(ListOf(d, ITEM_RECORD_LIST)), 1028 - 111);
           EXPECT_EQ(GetItemValue(d, 210, 0), 0);
         }),
         ClickItem(310),  // Tanks only
         Look([](PortRecord* d) {
           EXPECT_EQ(GetItemValue(d, 310, 0), 1);
           EXPECT_LT(ListRowCount(ListOf(d, ITEM_RECORD_LIST)), 150);
         }),
         // "Acronyms" shows help text 2 in place of the window, which comes back after it.
         ClickItem(ITEM_ACRONYMS),
         Look([](PortRecord* d) {
           EXPECT_EQ(FindDialogItem(d, ITEM_RECORD_LIST), nullptr) << "the help window is in front";
         }),
         Key(pf::kVkEscape),
         Look([](PortRecord* d) { EXPECT_NE(FindDialogItem(d, ITEM_RECORD_LIST), nullptr); }),
         Key(pf::kVkEscape)});
  EXPECT_EQ(RunUnitDataBaseWindow(0), 0);
  // Opened on no type, the window sets no filters aside, so the user's clicks stay in force after
  // it closes. This is the opposite of opening on a hidden record, where the filters come back as
  // they were.
  EXPECT_EQ(g_listFilterPrefs.nationFilter, ALL_NATIONS & ~NATION_GM) << "opened on no type";
  EXPECT_EQ(g_kindFilters[KIND_TANKS], 1) << "kind filters live for the run";
}

// The windows opened from the Unit Data Base (a weapon's Info, Acronyms) give it back as they
// close, shown in front with the menus still greyed; only its own closing brings them back.
TEST_F(ReferenceWindows, WindowsOpenedFromTheUnitDataBaseGiveItBackWithTheMenusGreyed) {
  fs::create_directories(root_ / "zHelp");
  fs::copy_file(fs::path(KORVAN_SOURCE_DIR) / "resources" / "help" / "002.txt", root_ / "zHelp" / "002.txt");
  // Enables the menus first; the check that follows proves that the greying seen later is the
  // windows' doing.
  UpdateMenusForState();
  ASSERT_EQ(IsMenuItemDisabled(MENU_REPORTS, 1), 0);
  // Builds a Look to be used after each return to the Unit Data Base. The text is captured by
  // value because the step runs long after this lambda has returned. Item 1 of each menu stands
  // for the whole menu.
  auto unitBaseInFrontGreyed = [](const char* after) {
    return Look([after](PortRecord* d) {
      EXPECT_NE(FindDialogItem(d, ITEM_FIRST_INFO_BUTTON), nullptr)
          << "the Unit Data Base is not in front after " << after;
      for (int menu = MENU_FILE; menu <= MENU_HELP; ++menu) {
        EXPECT_NE(IsMenuItemDisabled(menu, 1), 0) << "menu " << menu << " works after " << after;
      }
    });
  };
  // Two levels deep: the weapon's Info opens the Weapon Data Base, whose Acronyms opens the help
  // text. Each Escape closes just the window in front, so three windows are unwound one at a time
  // before the help text is opened again directly.
  Steps({ClickItem(ITEM_FIRST_INFO_BUTTON),
         Look([](PortRecord* d) { EXPECT_NE(FindDialogItem(d, ITEM_STANAG_VIEW), nullptr); }),
         ClickItem(ITEM_ACRONYMS),
         Look([](PortRecord* d) { EXPECT_EQ(FindDialogItem(d, ITEM_RECORD_LIST), nullptr); }),
         Key(pf::kVkEscape),
         Look([](PortRecord* d) { EXPECT_NE(FindDialogItem(d, ITEM_STANAG_VIEW), nullptr); }),
         Key(pf::kVkEscape), unitBaseInFrontGreyed("the Weapon Data Base"),
         ClickItem(ITEM_ACRONYMS), Key(pf::kVkEscape), unitBaseInFrontGreyed("the help text"),
         Key(pf::kVkEscape)});
  // The type must carry at least one weapon, or there would be no Info button for the first click.
  EXPECT_EQ(RunUnitDataBaseWindow(1038), 0);
  // Steps left over would mean that a window closed earlier than the script expected and that
  // later checks never ran.
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(Front(), nullptr);
  EXPECT_EQ(IsMenuItemDisabled(MENU_REPORTS, 1), 0) << "the menus come back at the end";
}

// A weapon's photo number is its id plus 2000, so weapon 1004 uses picture 3004. The negative id
// -1004 opens that same weapon.
TEST_F(ReferenceWindows, WeaponDataBaseOnANegativeIdAndItsStanagView) {
  CopyPhotos({3004});
  g_listFilterPrefs.nationFilter = NATION_GM;
  Steps({Look([](PortRecord* d) {
           EXPECT_NE(RowText(d, ITEM_RECORD_LIST, Selected(d, ITEM_RECORD_LIST)).find("TOW"),
                     std::string::npos);
           EXPECT_TRUE(HasBitmap(d));
           bool note = false;
           for (const std::string& t : Labels(d)) note |= t == LoadTextString(14002);
           EXPECT_TRUE(note) << "the weapon's note";
         }),
         Shot("weapon-database.png"), ClickItem(ITEM_STANAG_VIEW),
         Look([](PortRecord* d) {
           EXPECT_EQ(g_stanagView, 1);
           EXPECT_EQ(GetItemValue(d, ITEM_STANAG_VIEW, 0), 1);
           // Switching the view rebuilds the panel, and the selected row must come through that
           // unchanged.
           EXPECT_NE(RowText(d, ITEM_RECORD_LIST, Selected(d, ITEM_RECORD_LIST)).find("TOW"),
                     std::string::npos)
               << "the selection stays";
           bool stanagRanges = false;
           for (const std::string& t : Labels(d)) stanagRanges |= t == "30m";
           EXPECT_TRUE(stanagRanges);
         }),
         Shot("weapon-database-stanag.png"), Key(pf::kVkEscape)});
  EXPECT_EQ(RunWeaponDataBaseWindow(-1004), 0);
  EXPECT_EQ(g_listFilterPrefs.nationFilter, NATION_GM);
  EXPECT_EQ(g_stanagView, 1) << "the view lives for the run";
  // Without its photo the window shows none and says nothing.
  Steps({Look([](PortRecord* d) { EXPECT_FALSE(HasBitmap(d)); }), Key(pf::kVkEscape)});
  // Weapon 1002 would need picture 3002, which was not copied. This run still opens in the STANAG
  // view, since nothing resets it before TearDown.
  EXPECT_EQ(RunWeaponDataBaseWindow(1002), 0);
}

// The STANAG view reads the range table at 0, 30, 200 and 500 m, below the first row of a short
// weapon too: the rifle's grenade launcher, whose first row lies beyond 30 m, shows chances a
// shot can have there.
TEST_F(ReferenceWindows, StanagViewOfAShortLauncherShowsChancesWithin100) {
  g_listFilterPrefs.nationFilter = ALL_NATIONS;
  // Set before opening, so the window comes up in the STANAG view without a click.
  g_stanagView = 1;
  Steps({Look([](PortRecord* d) {
           const std::vector<std::string> labels = Labels(d);
           size_t head = 0;
           while (head < labels.size() && labels[head] != LoadTextString(15142)) ++head;
           ASSERT_LE(head + 6, labels.size() - 1) << "no Basic Hit Probability row";
           // The six range headings stand directly before the row heading, at head - 6 to head -
           // 1, and the row's six cells directly after it. So 30m, the second range, is at head -
           // 5.
           EXPECT_EQ(labels[head - 5], "30m") << "the STANAG ranges";
           for (size_t c = head + 1; c <= head + 6; ++c) {
             const std::string& cell = labels[c];
             ASSERT_FALSE(cell.empty());
             // This text may stand in a cell in place of a chance, and is accepted as it is.
             if (cell == LoadTextString(6183)) continue;
             ASSERT_EQ(cell.back(), '%') << cell;
             // atoi stops at the percent sign, so "45%" gives 45. The range check catches a chance
             // read from beyond the ends of the table.
             const int percent = std::atoi(cell.c_str());
             // The range that belongs to cell c is seven labels back: six headings and the row
             // heading lie between the two ends.
             EXPECT_TRUE(percent >= 0 && percent <= 100)
                 << "at " << labels[c - 7] << ": " << cell;
           }
         }),
         Key(pf::kVkEscape)});
  EXPECT_EQ(RunWeaponDataBaseWindow(1303), 0);
}

TEST_F(ReferenceWindows, PhotoDataBaseWalksItsListAndSurvivesAMissingPicture) {
  CopyPhotos({1001, 1002, 1003}, true);
  // The last entry is reached with the arrows; one more stays on it.
  std::vector<PhotoEntry> entries;
  // Parsed from the build's own list, so the row count expected in the window follows whatever the
  // generator wrote.
  ASSERT_TRUE(ParsePhotoList(ReadBytes(kPhotos / "000 Photo List.txt"), &entries));
  const int count = int(entries.size());
  Steps({Look([count](PortRecord* d) {
           EXPECT_EQ(Selected(d, 203), 0);
           EXPECT_EQ(ListRowCount(ListOf(d, 203)), count);
         }),
         Shot("photo-database.png"), [this] { script().Wheel(-120); }, Key(pf::kVkDown),
         Look([](PortRecord* d) { EXPECT_EQ(Selected(d, 203), 2) << "the wheel moves the selection"; }),
         Key(pf::kVkDown),  // 1004's photo is not beside the program: the area says so
         Look([](PortRecord* d) {
           EXPECT_EQ(Selected(d, 203), 3);
           // The message is painted into the photo area and is looked for as pixels in the text
           // colour. The low bound of 50 shows that something was written without tying the test
           // to the shape of the letters.
           int written = 0;
           for (int y = 25; y < 145; ++y)
             for (int x = 272; x < 676; ++x)
               written += (pf::GetPixelAt(*d->dc, x, y) & 0xFFFFFF) == (g_lightYellow & 0xFFFFFF);
           EXPECT_GT(written, 50) << "the caption and the reason are written in the area";
         }),
         Shot("photo-database-missing-photo.png"), Key(pf::kVkEscape)});
  PhotoDataBaseWindow();
  EXPECT_EQ(Front(), nullptr);

  // A missing list file is reported; a damaged one shows nothing.
  fs::remove(root_ / "zPhotos" / "000 Photo List.txt");
  std::string text;
  // The alert's texts are joined into one string, so the checks do not depend on how the message
  // is split among its items. Return closes it.
  Steps({Look([&text](PortRecord* d) {
           for (const std::string& t : Labels(d)) text += t;
         }),
         Key(pf::kVkReturn)});
  PhotoDataBaseWindow();
  EXPECT_NE(text.find("zPhotos\\000 Photo List.txt."), std::string::npos) << text;

  // A damaged or oversized one is named with the reason.
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
  } cases[] = {
      {"short", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "5\r\n1001\r\nX\r\n"; },
       "it ends before the 5 photos its first line announces"},
      {"no count", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "many\r\n"; },
       "gives no number of photos"},
      {"oversized", [](const fs::path& p) {
         // The temporary stream closes at the end of this statement, so the file is complete on
         // disk before it is resized. Its text has the form of a one-photo list; growing it to
         // 2097152 bytes makes the size the only thing wrong with it.
         std::ofstream(p, std::ios::binary) << "1\r\n1001\r\nX\r\n";
         fs::resize_file(p, std::uintmax_t(2) << 20);
       },
       "larger than 1 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Opening the file for writing truncates it, so nothing of the case before remains.
    c.make(root_ / "zPhotos" / "000 Photo List.txt");
    text.clear();
    Steps({Look([&text](PortRecord* d) {
             for (const std::string& t : Labels(d)) text += t;
           }),
           Key(pf::kVkReturn)});
    PhotoDataBaseWindow();
    EXPECT_NE(text.find("zPhotos\\000 Photo List.txt."), std::string::npos) << text;
    EXPECT_NE(text.find(c.reason), std::string::npos) << text;
    EXPECT_TRUE(script().ScriptExhausted());
  }
}

// A photo list that is there but cannot be opened keeps the missing list's words and says why.
TEST_F(ReferenceWindows, APhotoListThatCannotBeOpenedSaysWhy) {
  const fs::path list = root_ / "zPhotos" / "000 Photo List.txt";
  fs::remove(list);
  // A directory under the list's name exists but is no regular file, which makes opening fail
  // whatever rights the user running the tests has.
  fs::create_directories(list);
  std::string text;
  Steps({Look([&text](PortRecord* d) {
           for (const std::string& t : Labels(d)) text += t;
         }),
         Key(pf::kVkReturn)});
  PhotoDataBaseWindow();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_NE(text.find("zPhotos\\000 Photo List.txt.  Could not find or open the file."),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("The file cannot be opened: not a regular file."), std::string::npos)
      << text;
}

TEST_F(ReferenceWindows, ADamagedPhotoCountsAsMissing) {
  // The file starts with the two letters of a bitmap file but no valid header follows, so looking
  // at the first letters is not enough to refuse it.
  std::ofstream(root_ / "zPhotos" / "1001.bmp", std::ios::binary) << "BM not a picture";
  EXPECT_EQ(LoadPhotoBitmap(1001), nullptr);
  EXPECT_EQ(LoadPhotoBitmap(1002), nullptr);
  // The same number gave null a moment ago; it must load once its file is there, so a failed load
  // may not be remembered.
  CopyPhotos({1002});
  BitmapHandle photo = LoadPhotoBitmap(1002);
  ASSERT_NE(photo, nullptr);
  int w = 0, h = 0;
  BitmapSize(photo, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  // The caller owns the handle that LoadPhotoBitmap returns.
  DeleteGdiObject(photo);
  // w and h still hold 320 and 200 here, so a zero sum proves that a null bitmap has its size
  // written as zero rather than left alone.
  BitmapSize(nullptr, &w, &h);
  EXPECT_EQ(w + h, 0);
}

// Runs without the fixture, so it opens and closes the program module itself.
TEST(BitmapPalette, EntriesComeOnlyFromWithinTheResource) {
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  auto palette = PaletteFromBitmapResource(g_programModule, GAME_PALETTE_BITMAP);
  ASSERT_TRUE(palette.has_value());
  EXPECT_EQ(palette->size(), 256u);
  // Both an unknown bitmap id and a null module must give an empty result, which callers have to
  // test before using the palette.
  EXPECT_FALSE(PaletteFromBitmapResource(g_programModule, 1).has_value()) << "no such bitmap";
  EXPECT_FALSE(PaletteFromBitmapResource(nullptr, GAME_PALETTE_BITMAP).has_value());
  CloseProgramModule();
}

// Adds a started game to the reference fixture, because Unit Information shows a unit in play and
// not a type from the tables. What it shows depends on the side giving orders, which each test
// chooses.
class UnitInfoWindowTest : public ReferenceWindows {
 protected:
  void SetUp() override {
    ReferenceWindows::SetUp();
    CopySample();
    // The sample has to be copied before this, and the game started after it: StartGame works from
    // the file spec filled in here. The path takes the game's backslash form.
    ASSERT_EQ(MakeFileSpec(0, pf::GamePath(root_.string()) + "\\_Battles\\", "Sample.sce",
                           &g_scenarioFileSpec),
              0);
    ASSERT_EQ(StartGame(0, LOAD_REVIEWED_SCENARIO), 0);
    // Saved after the start, so TearDown restores what the started game had set.
    savedOrdering_ = g_orderingForce;
    savedUmpire_ = g_umpireSeat;
    // With the umpire seat cleared, the ordering side decides how much of a unit is shown.
    g_umpireSeat = 0;
  }
  void TearDown() override {
    g_orderingForce = savedOrdering_;
    g_umpireSeat = savedUmpire_;
    ReferenceWindows::TearDown();
  }
  // Takes the first tracked unit whose state is not zero. With none it falls back to the head of
  // the force's chain, which is null for an empty force, so callers check the result.
  static UnitRecord* FirstGroundUnit(int force) {
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if ((u->classFlags & CLASS_TRACKED) != 0 && u->state != 0) return u;
    }
    return g_forces[force].units;
  }
  int16_t savedOrdering_ = 0, savedUmpire_ = 0;
};

TEST_F(UnitInfoWindowTest, OwnUnitShowsEverythingTheEnemyOnlyWhatMayBeSeen) {
  UnitRecord* own = FirstGroundUnit(FORCE_BLUE);
  UnitRecord* enemy = FirstGroundUnit(FORCE_RED);
  ASSERT_NE(own, nullptr);
  ASSERT_NE(enemy, nullptr);
  // A unit type's photo carries the type's own id as its number.
  CopyPhotos({own->typeId, enemy->typeId});
  g_orderingForce = FORCE_BLUE;
  Steps({Look([](PortRecord* d) {
           EXPECT_GT(ListRowCount(ListOf(d, 207)), 10);
           bool damage = false;
           for (int r = 0; r < ListRowCount(ListOf(d, 207)); ++r)
             damage |= RowText(d, 207, r) == "No Damage";
           EXPECT_TRUE(damage);
         }),
         Shot("unit-info.png"), Key(pf::kVkDown)});  // the arrow keys close it
  EXPECT_EQ(UnitInfoWindow(own, 1), 0);

  // The same window on the enemy's unit: the list must hold neither the damage line nor the troops
  // line that would give away its condition.
  Steps({Look([](PortRecord* d) {
           for (int r = 0; r < ListRowCount(ListOf(d, 207)); ++r) {
             EXPECT_NE(RowText(d, 207, r), "No Damage");
             // With a start position of 0, rfind can match only at the beginning, so a result of 0
             // means that the row starts with this text.
             EXPECT_NE(RowText(d, 207, r).rfind("Troops Onboard: ", 0), 0u);
           }
         }),
         Shot("unit-info-restricted.png"), Key(pf::kVkEscape)});
  EXPECT_EQ(UnitInfoWindow(enemy, 1), 0);
}

// A weapon's Info opened from Unit Information gives it back with the menus still greyed;
// only its own closing brings them back.
TEST_F(UnitInfoWindowTest, AWeaponsInfoGivesTheWindowBackWithTheMenusGreyed) {
  UnitRecord* own = FirstGroundUnit(FORCE_BLUE);
  ASSERT_NE(own, nullptr);
  g_orderingForce = FORCE_BLUE;
  // Brings the menus up to the started game, so that they are known to be enabled before the
  // window greys them.
  UpdateMenusForState();
  ASSERT_EQ(IsMenuItemDisabled(MENU_REPORTS, 1), 0);
  Steps({ClickItem(ITEM_FIRST_INFO_BUTTON),
         Look([](PortRecord* d) { EXPECT_NE(FindDialogItem(d, ITEM_STANAG_VIEW), nullptr); }),
         Key(pf::kVkEscape), Look([](PortRecord* d) {
           // Item 207 is this window's data list; finding it shows that Unit Information itself is
           // back and not merely some window.
           EXPECT_NE(FindDialogItem(d, 207), nullptr) << "Unit Information is not in front";
           for (int menu = MENU_FILE; menu <= MENU_HELP; ++menu)
             EXPECT_NE(IsMenuItemDisabled(menu, 1), 0) << "menu " << menu << " works";
         }),
         Key(pf::kVkEscape)});
  EXPECT_EQ(UnitInfoWindow(own, 1), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(IsMenuItemDisabled(MENU_REPORTS, 1), 0) << "the menus come back at the end";
}

// The generator's pictures: deterministic, all listed, each decodes with our reader.
TEST(PhotoGenerator, DeterministicAndEveryListedPictureDecodes) {
  // The process id keeps test runs going on at the same time out of each other's output. Anything
  // left by an earlier process with the same id is cleared first.
  const fs::path again = fs::temp_directory_path() / ("korvan_photos_" + std::to_string(::getpid()));
  fs::remove_all(again);
  const std::string command = std::string(KORVAN_BINARY_DIR) + "/tools/photogen/korvan_photogen " +
                              KORVAN_SOURCE_DIR + "/resources/data " + again.string();
  // Draws the whole set a second time into the temporary directory. Each file is then compared
  // byte for byte with the build's, so a generator that used the time or an unseeded random number
  // would fail here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<PhotoEntry> entries;
  ASSERT_TRUE(ParsePhotoList(ReadBytes(kPhotos / "000 Photo List.txt"), &entries));
  EXPECT_EQ(entries.size(), 1028u + 310u);
  EXPECT_EQ(ReadBytes(kPhotos / "000 Photo List.txt"), ReadBytes(again / "zPhotos" / "000 Photo List.txt"));
  std::set<int> numbers;
  for (const PhotoEntry& e : entries) {
    numbers.insert(e.photoNumber);
    const std::string name = std::to_string(e.photoNumber) + ".bmp";
    const std::string bytes = ReadBytes(kPhotos / name);
    // Two missing files would compare equal as empty strings; the decode below is what rejects
    // that case.
    ASSERT_EQ(bytes, ReadBytes(again / "zPhotos" / name)) << name;
    pf::BmpImage image;
    std::string error;
    ASSERT_TRUE(pf::DecodeBmpFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                                  &image, &error))
        << name << ": " << error;
    EXPECT_EQ(image.bitsPerPixel, 8) << name;
    EXPECT_LE(image.surface.width, 400);
    EXPECT_LE(image.surface.height, 250);
  }
  // A set counts each number as 0 or 1, so a sum of 4 needs all four. They are the ends of the two
  // runs: 1001 to 2028 for 1028 unit types and 3001 to 3310 for 310 weapons.
  EXPECT_EQ(numbers.count(1001) + numbers.count(2028) + numbers.count(3001) + numbers.count(3310), 4u);
  fs::remove_all(again);

  // One picture of each class, side by side.
  const int kinds[] = {1001, 1002, 1344, 1256, 1539, 1491};
  std::vector<int> shown(std::begin(kinds), std::end(kinds));
  std::string name;
  std::string error;
  ASSERT_TRUE(OpenProgramModule(&error, KORVAN_PROGRAM_MODULE)) << error;
  LoadUnitTypes();
  // Adds the first type of each class to the fixed choice above; a class that no type has adds
  // nothing.
  for (uint16_t want : {CLASS_HELICOPTER, CLASS_AIRCRAFT, CLASS_UAV, CLASS_WHEELED, CLASS_INDIRECT_FIRE}) {
    for (int id = 1001; id <= 1000 + g_unitTypeCount; ++id) {
      const UnitTypeRecord& t = g_unitTypes[id - 1000];
      // Comparing with want requires all of its bits. A type that also carries the helicopter or
      // UAV flag is passed over for the aircraft picture, so the sheet gets a plain aircraft
      // there.
      if ((t.classFlags & want) == want && (want != CLASS_AIRCRAFT || (t.classFlags & (CLASS_HELICOPTER | CLASS_UAV)) == 0)) {
        shown.push_back(id);
        break;
      }
    }
  }
  // Only ids were kept in shown, so the tables can go before the sheet is drawn.
  FreeUnitTypeTables();
  CloseProgramModule();
  for (int w : {3002, 3004, 3010, 3029}) shown.push_back(w);
  // Four cells of 320 by 200 to a row, with the number of rows rounded up. Six fixed types, five
  // found by class and four weapons make 15 pictures, and (15 + 3) / 4 gives 4 rows: a sheet of
  // 1280 by 800.
  pf::Surface sheet(4 * 320, int((shown.size() + 3) / 4) * 200, 0xffffff);
  for (size_t i = 0; i < shown.size(); ++i) {
    const std::string bytes = ReadBytes(kPhotos / (std::to_string(shown[i]) + ".bmp"));
    pf::BmpImage image;
    ASSERT_TRUE(pf::DecodeBmpFile({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &image, &error));
    for (int y = 0; y < image.surface.height; ++y)
      for (int x = 0; x < image.surface.width; ++x)
        sheet.At(int(i % 4) * 320 + x, int(i / 4) * 200 + y) = image.surface.At(x, y);
  }
  ASSERT_TRUE(pf::WritePng(sheet, Artifact("photos.png"), &error)) << error;
}

}  // namespace
