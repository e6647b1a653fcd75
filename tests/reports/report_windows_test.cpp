// The report windows driven headless: a text report with its title row and its reopening
// check box, the game status report, the order-of-battle windows and their roster click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "combat/combat_phase.h"
#include "combat/ui/program_presenter.h"
#include "combat/unit_tallies.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "gamedata/window_positions.h"
#include "orders/ordering_force.h"
#include "orders/ui/orders_windows.h"
#include "orders/ui/support_markers.h"
#include "orders/ui/unit_action_menu.h"
#include "platform/ui/window.h"
#include "reports/report_builders.h"
#include "reports/ui/oob_windows.h"
#include "reports/ui/report_window.h"
#include "reports/ui/reports_menu.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "shell/dialog_utilities.h"
#include "shell/menu_dispatch.h"
#include "shell/shell_fixture.h"
#include "shell/map_menu.h"
#include "shell/unit_symbol_sets.h"
#include "shell/unit_symbols.h"
#include "shell/window_steps.h"
#include "tests/platform/front_alert.h"
#include "toolbox/event_record.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/menus.h"
#include "toolbox/ui/ports.h"
#include "toolbox/ui/scrolling_list.h"
#include "toolbox/ui/sounds.h"

namespace {

std::string Artifact(const char* name) {
  return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
}

class ReportWindows : public WindowStepsTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    LoadUnitTypes();
    LoadWeaponTables();
    g_orderingForce = FORCE_BLUE;
    g_clockHour = 8;
    g_clockMinute = 30;
  }
  void TearDown() override {
    CloseOobWindows();
    g_orderingForce = NO_FORCE;
    g_shortReport = 0;
    FreeUnitsAndBatteries();
    while (g_unitTallies != nullptr) {
      UnitTally* next = g_unitTallies->next;
      delete g_unitTallies;
      g_unitTallies = next;
    }
    ShellTest::TearDown();
  }

  static void FreeUnitsAndBatteries() {
    for (ForceRecord& f : g_forces) {
      while (f.units != nullptr) {
        UnitRecord* next = f.units->next;
        delete f.units;
        f.units = next;
      }
      while (f.artillery != nullptr) {
        ArtilleryRecord* next = f.artillery->next;
        delete f.artillery;
        f.artillery = next;
      }
    }
  }

  static UnitRecord* Place(int force, int typeId, int elements) {
    UnitPlacement p{};
    p.force = force;
    p.typeId = typeId;
    p.setupState = UNIT_ON_MAP;
    p.posture = POSTURE_HALTED;
    p.h = 300;
    p.v = 300;
    p.elements = elements;
    return CreateUnit(p);
  }

  static std::string Row(PortRecord* d, int row) {
    DialogItem* item = FindDialogItem(d, 201);
    if (item == nullptr || item->list == nullptr) return "<no list>";
    char text[256] = {};
    int length = 0;
    GetListRowText(text, &length, row, item->list);
    return text;
  }

  // The first row of the report's list whose line is `which`, or -1.
  static int FirstRow(PortRecord* d, const std::function<bool(const ListRow&)>& which) {
    DialogItem* item = FindDialogItem(d, 201);
    for (int r = 0; item != nullptr && r < ListRowCount(item->list); ++r) {
      char text[256] = {};
      const ListRow* line = GetListRowText(text, nullptr, r, item->list);
      if (line != nullptr && which(*line)) return r;
    }
    return -1;
  }

  // An uncommitted off-map battery of Blue's.
  static ArtilleryRecord* AddBattery() {
    auto* battery = new ArtilleryRecord{};
    battery->nameIndex = 255;
    battery->heRounds = 30;
    battery->force = FORCE_BLUE;
    battery->next = g_forces[FORCE_BLUE].artillery;
    g_forces[FORCE_BLUE].artillery = battery;
    return battery;
  }

  // Clicks on a row of the report's list (rows from 0, the list scrolled to its top).
  StepFn ClickRow(int row, int clicks = 1, pf::MouseButton button = pf::MouseButton::kLeft) {
    return [this, row, clicks, button] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      DialogItem* item = FindDialogItem(d, 201);
      ASSERT_TRUE(item != nullptr && item->list != nullptr);
      const ScrollingList* list = item->list;
      const pf::Point p = pf::ClientToScreen(
          d->window, {list->rect.left + 40, list->rect.top + row * list->rowHeight + list->rowHeight / 2});
      for (int i = 0; i < clicks; ++i) script().Click(p.x, p.y, button);
    };
  }
  StepFn DoubleClickRow(int row) { return ClickRow(row, 2); }
};

// A report rebuilt with fewer lines than before shows only the new ones: clearing takes every
// old row, not just the first, and the new lines show from the top with the thumb there too.
TEST_F(ReportWindows, ClearingAListTakesEveryRow) {
  PortRecord* dialog = NewMockDialog(DIALOG_BORDERED, 300, 300, "", nullptr);
  ASSERT_NE(dialog, nullptr);
  ShortRect rect{10, 10, 290, 280};
  ShortRect bounds{0, 0, 0, 1};
  ScrollingList* list = NewScrollingList(rect, &bounds, 0, 0, dialog, 0, 0, 0, 1);
  ASSERT_NE(list, nullptr);
  for (int row = 0; row < 50; ++row) SetListRow("old line", row, list, nullptr, 0, 0);
  SetListScrollRange(list, 50);
  ASSERT_EQ(ListRowCount(list), 50);
  ScrollList(1, 30, list);
  ASSERT_EQ(list->scrollBar->position, 30);
  ClearReportLines(list);
  EXPECT_EQ(ListRowCount(list), 0);
  EXPECT_EQ(list->firstRow, nullptr);
  EXPECT_EQ(list->firstVisible, 0);
  EXPECT_EQ(list->lastVisible, ListRowsPerPage(list));
  EXPECT_EQ(list->scrollBar->position, 0);
  SetListRow("new line", 0, list, nullptr, 0, 0);
  EXPECT_EQ(ListRowCount(list), 1);
  ASSERT_NE(list->firstRow, nullptr);
  EXPECT_EQ(list->firstRow->next, nullptr);
  DisposeScrollingList(list);
  DisposeProgramWindow(dialog);
}

TEST_F(ReportWindows, TitlesAndFileNames) {
  char text[256] = {};
  ReportTitle(REPORT_SITUATION, FORCE_BLUE, text);
  EXPECT_STREQ(text, "Situation Report - Blue 0830");
  ReportFileName(REPORT_SITUATION, FORCE_BLUE, text);
  EXPECT_STREQ(text, "R Situation Blue0830.txt");
  ReportTitle(REPORT_LOGISTICS, FORCE_RED, text);
  EXPECT_STREQ(text, "Ammo Report - Red 0830");
}

TEST_F(ReportWindows, SituationReportShowsItsTitleRowAndLines) {
  UnitRecord* u = Place(FORCE_BLUE, 1001, 3);
  std::strncpy(u->itemName, "Alpha", sizeof u->itemName);
  Steps({Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 0), "Situation Report - Blue 0830");
           EXPECT_EQ(Row(d, 1), "");
           EXPECT_EQ(Row(d, 2).rfind("[Alpha], M1A2 Tank, x3, ID:", 0), 0u) << Row(d, 2);
         }),
         Shot("report-situation.png"), Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_SITUATION);
  EXPECT_TRUE(script().ScriptExhausted());
}

// Save As Text writes the lines under the typed name, title first, each ending in CR LF; the
// window stays open.
TEST_F(ReportWindows, SaveAsTextKeepsTheWindowOpen) {
  UnitRecord* u = Place(FORCE_BLUE, 1001, 3);
  std::strncpy(u->itemName, "Alpha", sizeof u->itemName);
  const std::string path = pf::GamePath((root_ / "Saved Report.txt").string());
  Steps({ClickItem(203), [this, path] { script().TypeText(path + "\n"); },
         Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 0), "Situation Report - Blue 0830");
           // The save dialog is gone, the report not: the menus stay greyed.
           for (int menu = MENU_FILE; menu <= MENU_HELP; ++menu) {
             EXPECT_NE(IsMenuItemDisabled(menu, 1), 0) << "menu " << menu << " works again";
           }
         }),
         Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_SITUATION);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(IsMenuItemDisabled(MENU_REPORTS, 1), 0) << "the menus come back with the report gone";
  std::ifstream in(root_ / "Saved Report.txt", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.rfind("Situation Report - Blue 0830\r\n\r\n[Alpha], M1A2 Tank", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("\r\n"));
}

// The grip at the bottom right takes the press and follows the held button: the report opens
// again, taller by the drag.
TEST_F(ReportWindows, DraggingTheGripReopensTheReportTaller) {
  Place(FORCE_BLUE, 1001, 3);
  int before = 0;
  int after = 0;
  Steps({Look([&before](PortRecord* d) { before = pf::GetClientRect(d->window).Height(); }),
         [this] {
           PortRecord* d = Front();
           ASSERT_NE(d, nullptr);
           DialogItem* grip = FindDialogItem(d, 207);
           ASSERT_NE(grip, nullptr);
           const pf::Point at =
               pf::ClientToScreen(d->window, {grip->rect.left + 7, grip->rect.top + 7});
           script().MoveMouse(at.x, at.y);
           script().MouseDown();
           script().MoveMouse(at.x, at.y + 30);
           script().MoveMouse(at.x, at.y + 60);
           script().MouseUp();
         },
         Look([&after](PortRecord* d) { after = pf::GetClientRect(d->window).Height(); }),
         Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_SITUATION);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_GT(before, 0);
  EXPECT_EQ(after, before + 60);
  g_reportWindowHeight = 0;
}

TEST_F(ReportWindows, ShortReportBoxReopensAndSticks) {
  UnitRecord* u = Place(FORCE_BLUE, 1001, 1);
  u->ammunition[0] = 1;  // short
  Place(FORCE_BLUE, 1004, 1);
  Steps({Look([](PortRecord* d) { EXPECT_EQ(Row(d, 2), "Some units have less than 50% ammo levels."); }),
         ClickItem(206),
         Look([](PortRecord* d) {
           EXPECT_EQ(GetItemValue(d, 206, 0), 1);
           EXPECT_EQ(Row(d, 4).rfind("[_], M1A2 Tank", 0), 0u) << Row(d, 4);
         }),
         Shot("report-logistics.png"), Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_LOGISTICS);
  EXPECT_EQ(g_shortReport, 1);
}

TEST_F(ReportWindows, SpotSupportAndTrpReportsOpenWithTheirLines) {
  UnitRecord* enemy = Place(FORCE_RED, 1001, 2);
  enemy->spottedByMask = g_forceBits[FORCE_BLUE];
  UnitRecord* mortar = Place(FORCE_BLUE, 1007, 1);
  ASSERT_NE(mortar->artilleryRecord, nullptr);
  auto* trp = new TrpRecord{};
  trp->point = {300, 300};
  trp->accuracy = 2;
  trp->offMap = 1;
  trp->force = FORCE_BLUE;
  g_trps = trp;
  Steps({Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 0), "Spot Report - Blue 0830");
           EXPECT_EQ(Row(d, 2).rfind("M1A2 Tank, x2, Red, UTM:", 0), 0u) << Row(d, 2);
         }),
         Shot("report-spot.png"), Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_SPOT);
  Steps({Look([](PortRecord* d) { EXPECT_EQ(Row(d, 2), "Off Map Artillery Support"); }),
         Shot("report-support.png"), Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_SUPPORT);
  Steps({Look([](PortRecord* d) { EXPECT_EQ(Row(d, 4).rfind("Target: UTM:", 0), 0u); }),
         Shot("report-trp.png"), Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_TRP);
  EXPECT_TRUE(script().ScriptExhausted());
  g_trps = nullptr;
  delete trp;
}

// A double click acts as the line's first menu choice: a unit's orders window is asked for
// and the window closes; a unit waiting for set-up is refused with an alert and the window
// stays; an artillery line asks for the artillery window with its record.
TEST_F(ReportWindows, DoubleClickedLinesAskForOrdersOrSupportWindows) {
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 3);
  std::strncpy(tank->itemName, "Alpha", sizeof tank->itemName);
  UnitRecord* waiting = Place(FORCE_BLUE, 1004, 1);
  std::strncpy(waiting->itemName, "Bravo", sizeof waiting->itemName);
  waiting->state = UNIT_AWAITING_SETUP;
  g_pendingOrdersUnit = nullptr;
  g_supportWindowRequest = 0;
  // Rows: title, empty, Alpha, empty, Bravo.
  Steps({Look([](PortRecord* d) { EXPECT_EQ(Row(d, 4).rfind("[Bravo]", 0), 0u) << Row(d, 4); }),
         DoubleClickRow(4), [] { EXPECT_EQ(FrontAlertText(), "Unit is off map."); },
         Key(pf::kVkReturn),
         Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 0), "Situation Report - Blue 0830") << "the window stays";
           EXPECT_EQ(g_pendingOrdersUnit, nullptr);
         }),
         DoubleClickRow(2)});
  HandleReportsMenu(REPORT_SITUATION);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_pendingOrdersUnit, tank);
  EXPECT_EQ(Front(), nullptr) << "the window closed for the orders window";
  g_pendingOrdersUnit = nullptr;

  ArtilleryRecord* battery = AddBattery();
  int artilleryRow = -1;
  Steps({Look([&artilleryRow](PortRecord* d) {
           artilleryRow =
               FirstRow(d, [](const ListRow& line) { return line.value == REPORT_LINE_ARTILLERY; });
           ASSERT_GE(artilleryRow, 0);
         }),
         [this, &artilleryRow] { DoubleClickRow(artilleryRow)(); }});
  HandleReportsMenu(REPORT_SUPPORT);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_supportWindowRequest, SUPPORT_WINDOW_ARTILLERY);
  EXPECT_EQ(g_selectedArtillery, battery);
  EXPECT_EQ(g_pendingOrdersUnit, nullptr);
  g_supportWindowRequest = 0;
  g_selectedArtillery = nullptr;
}

// A support window a report asked for is opened by the next orders phase. When the game is
// given up first (a report of a replay, then File > New Game), the reset frees the battery or
// flight it named: the request goes with the game, so the next game's first orders phase neither
// opens the window nor reads the freed record.
TEST_F(ReportWindows, ASupportWindowAReportAskedForGoesWithTheGame) {
  for (int lineKind : {REPORT_LINE_ARTILLERY, REPORT_LINE_AIR_SORTIE}) {
    SCOPED_TRACE(lineKind == REPORT_LINE_ARTILLERY ? "battery" : "flight");
    g_orderingForce = FORCE_BLUE;
    if (lineKind == REPORT_LINE_ARTILLERY) {
      AddBattery();
    } else {
      auto* flight = new AirSortieRecord{};
      flight->force = FORCE_BLUE;
      flight->aircraftType = 19;
      flight->alertState = AIR_ON_AIR_ALERT;
      flight->airAlertMinutes = 4;
      g_forces[FORCE_BLUE].airSorties = flight;
    }
    int row = -1;
    Steps({Look([&row, lineKind](PortRecord* d) {
             row = FirstRow(d, [lineKind](const ListRow& line) { return line.value == lineKind; });
             ASSERT_GE(row, 0);
           }),
           [this, &row] { DoubleClickRow(row)(); }});
    HandleReportsMenu(REPORT_SUPPORT);
    ASSERT_TRUE(script().ScriptExhausted());
    ASSERT_NE(g_supportWindowRequest, 0) << "the report asked for nothing";
    ResetGame();
    EXPECT_EQ(g_supportWindowRequest, 0);
    EXPECT_EQ(g_selectedArtillery, nullptr);
    EXPECT_EQ(g_selectedSortie, nullptr);
  }
}

// A right click offers the line's menu only on the list: elsewhere in the window it asks for
// nothing, and the keys that would have answered the menu reach the report (Return closes it).
// On the line itself, Down and Return choose the menu's first entry, the orders window.
TEST_F(ReportWindows, ARightClickOutsideTheListOffersNoLineMenu) {
  UnitRecord* tank = Place(FORCE_BLUE, 1001, 3);
  std::strncpy(tank->itemName, "Alpha", sizeof tank->itemName);
  struct Case {
    const char* what;
    std::function<pf::Point(PortRecord*)> at;  // in the window's client area
    bool menu;
  } cases[] = {
      {"on the selected line",
       [](PortRecord* d) {
         const ScrollingList* list = FindDialogItem(d, 201)->list;
         return pf::Point{list->rect.left + 40, list->rect.top + 2 * list->rowHeight + 2};
       },
       true},
      {"on Copy To Clipboard",
       [](PortRecord* d) {
         const ShortRect r = FindDialogItem(d, 202)->rect;
         return pf::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
       },
       false},
      {"beside the buttons",
       [](PortRecord* d) {
         const ShortRect r = FindDialogItem(d, 201)->rect;
         return pf::Point{r.left + 5, r.bottom + 20};
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_pendingOrdersUnit = nullptr;
    g_supportWindowRequest = 0;
    // Rows: title, empty, Alpha.
    Steps({ClickRow(2),
           [this, &c] {
             PortRecord* d = Front();
             ASSERT_NE(d, nullptr);
             const pf::Point p = pf::ClientToScreen(d->window, c.at(d));
             script().Click(p.x, p.y, pf::MouseButton::kRight);
           },
           Key(pf::kVkDown), Key(pf::kVkReturn)});
    HandleReportsMenu(REPORT_SITUATION);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(g_pendingOrdersUnit, c.menu ? tank : nullptr);
    EXPECT_EQ(g_supportWindowRequest, 0);
    script().ClearScript();
  }
}

// In a network game a line's menu acts only on what this seat may order: another player's unit
// is refused with its alert and the window stays (the orders window asked for, or the Resupply
// window on the line's own unit), another player's battery silently; the seat's own PIN and the
// umpire's seat act. A resupply refused leaves the rounds and the force's points as they were.
TEST_F(ReportWindows, InANetworkGameALinesChoicesActOnlyOnWhatTheSeatMayOrder) {
  const std::string notYours = "That unit (or the unit that is carrying it) does not belong to you.";
  struct Seat {
    const char* name;
    int ownPin;
    int umpireSeat;
    bool orders;  // the PIN 8 records are the seat's to order
  } seats[] = {{"the seat of PIN 8", 8, 0, true},
               {"the seat of PIN 7", 7, 0, false},
               {"the umpire's seat", 0, 1, true}};
  struct Choice {
    const char* name;
    int kind;
    int item;      // the line menu's entry, from 1
    bool battery;  // the battery's line, else the tank's
  } choices[] = {{"Logistics: Open Unit Orders Window", REPORT_LOGISTICS, 1, false},
                 {"Logistics: Resupply", REPORT_LOGISTICS, 2, false},
                 {"Situation: Open Unit Orders Window", REPORT_SITUATION, 1, false},
                 {"Support: a battery's support window", REPORT_SUPPORT, 1, true}};
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_turn = 3;
  for (const Seat& seat : seats) {
    for (const Choice& choice : choices) {
      SCOPED_TRACE(std::string(seat.name) + ", " + choice.name);
      g_ownPin = std::uint8_t(seat.ownPin);
      g_umpireSeat = std::int16_t(seat.umpireSeat);
      UnitRecord* tank = Place(FORCE_BLUE, 1001, 1);
      tank->pin = tank->originPin = 8;
      for (std::int32_t& rounds : tank->ammunition) rounds = 0;
      g_forces[FORCE_BLUE].supplyLevel = 100000;
      ArtilleryRecord* battery = AddBattery();
      battery->pin = 8;
      g_pendingOrdersUnit = nullptr;
      g_supportWindowRequest = 0;
      g_selectedArtillery = nullptr;
      void* const record = choice.battery ? static_cast<void*>(battery) : tank;
      int row = -1;
      std::string seen = "the report closed";
      Steps({Look([&row, record](PortRecord* d) {
               row = FirstRow(d, [record](const ListRow& line) { return line.data == record; });
               ASSERT_GE(row, 0) << "no line of the record";
             }),
             [this, &row] { ClickRow(row)(); },
             [this, &row, &choice] {
               ClickRow(row, 1, pf::MouseButton::kRight)();
               for (int i = 0; i < choice.item; ++i) script().PressKey(pf::kVkDown);
               script().PressKey(pf::kVkReturn);
             },
             // What the choice brought up: an alert or the Resupply window is answered with
             // Return (Resupply is its default button), and the report is then closed.
             [this, &seen] {
               PortRecord* d = Front();
               ASSERT_NE(d, nullptr);
               if (Row(d, 0) != "<no list>") {
                 seen = "the report";
                 script().PressKey(pf::kVkEscape);
                 return;
               }
               seen = FrontAlertText();
               script().PressKey(pf::kVkReturn);
               script().Call([this] { script().PressKey(pf::kVkEscape); });
             }});
      HandleReportsMenu(choice.kind);
      script().ClearScript();
      const bool orders = seat.orders;
      if (choice.battery) {
        EXPECT_EQ(seen, orders ? "the report closed" : "the report") << "refused without a word";
        EXPECT_EQ(g_supportWindowRequest, orders ? SUPPORT_WINDOW_ARTILLERY : 0);
        EXPECT_EQ(g_selectedArtillery, orders ? battery : nullptr);
      } else if (choice.item == 1) {
        EXPECT_EQ(seen, orders ? "the report closed" : notYours);
        EXPECT_EQ(g_pendingOrdersUnit, orders ? tank : nullptr);
      } else {
        EXPECT_EQ(seen, orders ? "Select source of supply:" : notYours);
        if (orders) {
          EXPECT_GT(tank->ammunition[0], 0);
          EXPECT_LT(g_forces[FORCE_BLUE].supplyLevel, 100000);
        } else {
          for (std::int32_t rounds : tank->ammunition) EXPECT_EQ(rounds, 0);
          EXPECT_EQ(g_forces[FORCE_BLUE].supplyLevel, 100000);
        }
      }
      g_pendingOrdersUnit = nullptr;
      g_supportWindowRequest = 0;
      g_selectedArtillery = nullptr;
      FreeUnitsAndBatteries();
    }
  }
  g_ownPin = 0;
  g_umpireSeat = 0;
  g_turn = 0;
  g_gameMode = 0;
}

// In a network game Sort by PIN and PIN Filter untick each other, and each reopens the window
// at the place it was; Alt with "Logistics Report..." opens the short form, which sticks.
TEST_F(ReportWindows, PinBoxesUntickEachOtherAndAltGivesTheShortForm) {
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  g_ownPin = 1;
  UnitRecord* a = Place(FORCE_BLUE, 1001, 1);
  a->pin = a->originPin = 2;
  UnitRecord* b = Place(FORCE_BLUE, 1004, 1);
  b->pin = b->originPin = 1;
  g_reportPinFilter = 1;
  g_reportSortByPin = 0;
  Steps({Look([](PortRecord* d) {
           EXPECT_EQ(GetItemValue(d, 208, 0), 1);
           EXPECT_EQ(GetItemValue(d, 205, 0), 0);
         }),
         ClickItem(205),
         Look([](PortRecord* d) {
           EXPECT_EQ(GetItemValue(d, 205, 0), 1) << "reopened ticked";
           EXPECT_EQ(GetItemValue(d, 208, 0), 0) << "the filter went off";
           EXPECT_EQ(Row(d, 2).rfind("PIN 1, ", 0), 0u) << Row(d, 2);
           EXPECT_EQ(Row(d, 4).rfind("PIN 2, ", 0), 0u) << Row(d, 4);
         }),
         ClickItem(208),
         Look([](PortRecord* d) {
           EXPECT_EQ(GetItemValue(d, 208, 0), 1);
           EXPECT_EQ(GetItemValue(d, 205, 0), 0);
         }),
         Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_SITUATION);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_reportPinFilter, 1);
  EXPECT_EQ(g_reportSortByPin, 0);
  g_reportPinFilter = 0;
  g_ownPin = 0;
  g_gameMode = 0;

  g_shortReport = 0;
  g_event.modifiers = MODIFIER_OPTION;
  Steps({Look([](PortRecord* d) { EXPECT_EQ(GetItemValue(d, 206, 0), 1); }), Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_LOGISTICS);
  g_event.modifiers = 0;
  Steps({Look([](PortRecord* d) { EXPECT_EQ(GetItemValue(d, 206, 0), 1) << "it sticks"; }),
         Key(pf::kVkEscape)});
  HandleReportsMenu(REPORT_LOGISTICS);
  EXPECT_EQ(g_shortReport, 1);
}

TEST_F(ReportWindows, NoForceGivingOrdersOpensNothing) {
  g_orderingForce = NO_FORCE;
  EXPECT_EQ(ReportWindow(REPORT_SITUATION), 0);
  EXPECT_EQ(ReportWindow(7), 0);
}

TEST_F(ReportWindows, AnObserverPicksTheForceItsGameHas) {
  g_orderingForce = NO_FORCE;
  g_ownPin = PIN_OBSERVER;
  const struct {
    int mode;
    int firstButton, buttons;  // the picker's force buttons
  } cases[] = {{MODE_NETWORK | MODE_TWO_PLAYER_NETWORK, 211, 2},
               {MODE_NETWORK | MODE_TEAMS_NETWORK, 201, 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    g_gameMode = c.mode;
    Steps({Look([&c](PortRecord* d) {
             for (int i = 0; i < c.buttons; ++i)
               EXPECT_NE(FindDialogItem(d, c.firstButton + i), nullptr) << i;
             EXPECT_EQ(FindDialogItem(d, c.firstButton + c.buttons), nullptr);
           }),
           Key(pf::kVkEscape)});
    EXPECT_EQ(ReportWindow(REPORT_SITUATION), 0) << "no force picked: nothing opens";
    EXPECT_TRUE(script().ScriptExhausted());
  }
  g_gameMode = 0;
  g_ownPin = 0;
}

TEST_F(ReportWindows, GameStatusBeforeTurnOnePutsTheForceValuesBack) {
  Place(FORCE_BLUE, 1001, 3);
  Place(FORCE_RED, 1001, 2);
  g_turn = 0;
  g_forces[FORCE_BLUE].forceValue = 7;
  g_forces[FORCE_BLUE].supplyLevel = 3.5;
  Steps({Look([](PortRecord* d) {
           EXPECT_EQ(Row(d, 0).rfind("Time Left:", 0), 0u);
         }),
         Shot("game-status.png"), Key(pf::kVkEscape)});
  HandleReportsMenu(1);
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, 7);
  EXPECT_EQ(g_forces[FORCE_BLUE].supplyLevel, 3.5);
}

TEST_F(ReportWindows, OrderOfBattleGeometryAndRosterClick) {
  // 30 types: two columns of 25 and 5, 500 wide, 25 rows high.
  const ShortRect big = OobWindowSize(30);
  EXPECT_EQ(big.right, 500);
  EXPECT_EQ(big.bottom, OobRowHeight() * 25 + 35);
  const ShortRect empty = OobWindowSize(0);
  EXPECT_EQ(empty.right, 250);
  EXPECT_EQ(empty.bottom, OobRowHeight() + 35);

  for (int i = 0; i < 30; ++i) Place(FORCE_BLUE, 1001 + i, 1);
  g_symbolSizeMode = 1;
  ShowOobReport();
  EXPECT_EQ(g_oobWindowsOpen, 1);
  ASSERT_NE(g_oobWindows[FORCE_BLUE], nullptr);
  ASSERT_NE(g_oobWindows[FORCE_RED], nullptr) << "Red's window opens even when empty";
  EXPECT_EQ(g_oobWindows[3], nullptr);
  EXPECT_EQ(g_symbolSizeMode, 2);
  const ShortRect r = g_oobWindows[FORCE_BLUE]->portRect;
  EXPECT_NEAR(r.right - r.left, 500, 4) << "the content, within the frame";
  // A click's column: x below 250, 250..489, 490..739; its entry in the column: 19-pixel rows
  // from y 27, the distance divided towards zero.
  const struct {
    int x, y, typeId;
  } clicks[] = {
      {20, 10, 1001},   {20, 40, 1001},  {20, 45, 1001},  {20, 46, 1002},
      {245, 30, 1001},  {249, 501, 1025}, {250, 42, 1026}, {260, 46, 1027},
      {489, 60, 1027},  {490, 60, 0},     {250, 220, 0},   {740, 30, 0},
  };
  for (const auto& c : clicks) {
    EXPECT_EQ(OobEntryAt(FORCE_BLUE, c.x, c.y), c.typeId) << c.x << ", " << c.y;
  }
  std::string error;
  EXPECT_TRUE(script().Screenshot(Artifact("oob-windows.png"), &error)) << error;
  // An update event of a window is served once through the shell's dispatch, not again and
  // again.
  InvalidateWindowRect(g_oobWindows[FORCE_BLUE], nullptr, 1);
  int updates = 0;
  for (int i = 0; i < 20; ++i) {
    EventRecord event{};
    if (GetNextEvent(0xffff, &event, 0, nullptr) != EVENT_UPDATE) continue;
    g_event = event;
    DispatchUpdate();
    ++updates;
  }
  EXPECT_GE(updates, 1);
  EXPECT_LE(updates, 2);
  CloseOobWindows();
  EXPECT_EQ(g_oobWindowsOpen, 0);
  EXPECT_EQ(g_oobWindows[FORCE_BLUE], nullptr);
  EXPECT_EQ(g_symbolSizeMode, 1) << "the size mode comes back";
}

// The pixels of the symbol on the k-th line (from 1) of the first column of a force's window.
std::vector<pf::ColorRef> OobLineSymbol(int force, int k) {
  std::vector<pf::ColorRef> pixels;
  PortRecord* w = g_oobWindows[force];
  if (w == nullptr || w->dc == nullptr) return pixels;
  const int line = 15 + k * OobRowHeight();
  for (int y = line - g_symbolHeight + 4; y < line + 4; ++y)
    for (int x = 10; x < 10 + g_symbolWidth; ++x) pixels.push_back(pf::GetPixelAt(*w->dc, x, y));
  return pixels;
}

// Each line shows the symbol of its own type whatever the map's info mode: the same picture in
// the type, posture and status modes, and two types with different symbols differ on screen.
TEST_F(ReportWindows, OrderOfBattleLinesShowTheirTypesSymbolInEveryInfoMode) {
  const int style = g_symbolStyle == 1 ? 0 : 1;
  int other = 2;
  while (other < g_unitTypeCount &&
         g_unitTypes[other].symbolCodes[style] == g_unitTypes[1].symbolCodes[style]) {
    ++other;
  }
  ASSERT_LT(other, g_unitTypeCount) << "two types with different symbols";
  Place(FORCE_BLUE, 1001, 1);
  Place(FORCE_BLUE, 1000 + other, 1);
  SetUnitSymbolSet(SYMBOL_SIZE_MEDIUM, 0, g_symbolStyle);  // the sheets the map draws from
  const int keptMode = g_symbolInfoMode;
  std::vector<pf::ColorRef> typeFirst, typeSecond;
  for (int mode : {SYMBOL_INFO_NATO, SYMBOL_INFO_POSTURE, SYMBOL_INFO_STATUS}) {
    SCOPED_TRACE(mode);
    SetSymbolInfoMode(mode);
    ShowOobReport();
    ASSERT_NE(g_oobWindows[FORCE_BLUE], nullptr);
    const std::vector<pf::ColorRef> first = OobLineSymbol(FORCE_BLUE, 1);
    const std::vector<pf::ColorRef> second = OobLineSymbol(FORCE_BLUE, 2);
    ASSERT_FALSE(first.empty());
    EXPECT_NE(std::count(first.begin(), first.end(), first.front()), std::ptrdiff_t(first.size()))
        << "a symbol, not a plain patch";
    EXPECT_NE(first, second) << "two types, two symbols";
    if (mode == SYMBOL_INFO_NATO) {
      typeFirst = first;
      typeSecond = second;
    } else {
      EXPECT_EQ(first, typeFirst) << "the first type's own symbol";
      EXPECT_EQ(second, typeSecond) << "the second type's own symbol";
    }
    CloseOobWindows();
    EXPECT_EQ(g_symbolInfoMode, mode) << "the map keeps its info mode";
  }
  SetSymbolInfoMode(keptMode);
}

// The map's symbols go to size 2 only while a window shows, and come back to the size the
// player had: a report that opens nothing changes nothing, not even the size a later close
// puts back.
TEST_F(ReportWindows, OrderOfBattleHoldsTheSymbolSizeOnlyWhileAWindowShows) {
  Place(FORCE_BLUE, 1001, 2);
  const int keptSize = g_symbolSizeMode;
  SetUnitSymbolSet(SYMBOL_SIZE_LARGE, 0, g_symbolStyle);
  g_perGamePrefs.noEnemyOobReports = 1;
  g_orderingForce = 3;  // a force without units: no window is shown
  ShowOobReport();
  EXPECT_EQ(g_oobWindowsOpen, 0);
  EXPECT_EQ(g_symbolSizeMode, SYMBOL_SIZE_LARGE) << "nothing opened: the map keeps its size";
  CycleSymbolSize();  // the player's own choice: large -> small
  ASSERT_EQ(g_symbolSizeMode, SYMBOL_SIZE_SMALL);
  g_orderingForce = FORCE_BLUE;
  ShowOobReport();
  ASSERT_NE(g_oobWindows[FORCE_BLUE], nullptr);
  EXPECT_EQ(g_oobWindows[FORCE_RED], nullptr);
  EXPECT_EQ(g_symbolSizeMode, SYMBOL_SIZE_MEDIUM);
  CloseOobWindows();
  EXPECT_EQ(g_symbolSizeMode, SYMBOL_SIZE_SMALL) << "the player's size comes back";
  g_perGamePrefs.noEnemyOobReports = 0;
  SetUnitSymbolSet(keptSize, 0, g_symbolStyle);
}

// The French bar's Reports menu carries the same commands under their French names.
TEST_F(ReportWindows, FrenchReportsMenuTexts) {
  std::string error;
  MenuHandle bar = LoadMenuBar(2, &error);
  ASSERT_NE(bar, nullptr) << error;
  MenuHandle reports = pf::GetSubMenu(bar, 4);
  ASSERT_NE(reports, nullptr);
  const struct {
    int id;
    const char* text;
  } kItems[] = {{501, "Compte rendu de la joute..."},
                {502, "Ordre de bataille..."},
                {504, "Base de donn\xe9" "es Unit\xe9" "s..."},
                {505, "Base de donn\xe9" "es Armes..."},
                {506, "Base de donn\xe9" "es Photographies..."},
                {508, "Compte rendu de situation..."},
                {509, "Compte rendu de rep\xe9" "rage..."},
                {510, "Compte rendu sur l'appui..."},
                {511, "Compte rendu Rep Obj..."},
                {512, "Compte rendu logistique..."}};
  for (const auto& item : kItems) {
    const int position = item.id - 501;
    EXPECT_EQ(pf::GetMenuItemId(reports, position), item.id);
    EXPECT_EQ(pf::GetMenuItemText(reports, position, pf::MenuBy::kPosition), item.text) << item.id;
  }
  pf::DestroyMenu(bar);
}

// The end of a game, through the program's host: the status report with final results and the
// closing tune looping; the music button stops it and starts it again; closing silences it.
// A host without a display (a scripted or headless run) opens nothing.
class GameEndReport : public ReportWindows {
 protected:
  // A short 8-bit mono WAVE file at the tune's place beside the program.
  void WriteTune() {
    std::filesystem::create_directories(root_ / "zSounds");
    std::ofstream out(root_ / "zSounds" / "Band - On The Quarter Deck.wav", std::ios::binary);
    const std::uint32_t samples = 200, rate = 8000;
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
      out.put(char(v & 0xff));
      out.put(char(v >> 8));
    };
    out.write("RIFF", 4);
    u32(36 + samples);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out.write("data", 4);
    u32(samples);
    for (std::uint32_t i = 0; i < samples; ++i) out.put(char(128 + (i % 16) * 4));
  }
  static bool TunePlays(pf::RecordingAudioDevice* audio) {
    return pf::SoundPlaying() && !audio->Played().empty() && audio->Played().back().looping &&
           audio->Played().back().name.find("Quarter Deck") != std::string::npos;
  }
};

TEST_F(GameEndReport, TheProgramHostOpensTheStatusReportWithItsMusic) {
  WriteTune();
  Place(FORCE_BLUE, 1001, 3);
  Place(FORCE_RED, 1001, 2);
  g_turn = 3;
  g_forces[FORCE_BLUE].missionType = 1;
  g_perGamePrefs.noEnemyOobReports = 1;
  auto* audio = audio_;
  Steps({Look([audio](PortRecord* d) {
           EXPECT_EQ(Row(d, 2).rfind("    Blue - Mission ", 0), 0u) << "final results: " << Row(d, 2);
           EXPECT_NE(FindDialogItem(d, 204), nullptr) << "the music button";
           EXPECT_TRUE(TunePlays(audio));
           EXPECT_EQ(g_asyncSoundPlaying, 1);
         }),
         Shot("game-status-final.png"), ClickItem(204),
         Look([](PortRecord*) {
           EXPECT_FALSE(pf::SoundPlaying());
           EXPECT_EQ(g_asyncSoundPlaying, 0);
         }),
         ClickItem(204), Look([audio](PortRecord*) { EXPECT_TRUE(TunePlays(audio)); }),
         Key(pf::kVkEscape)});
  ASSERT_EQ(g_combatHost, ProgramCombatHost());
  EXPECT_EQ(EndGame(), 1);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_FALSE(pf::SoundPlaying()) << "closing stops the music";
  EXPECT_EQ(g_asyncSoundPlaying, 0);
  EXPECT_EQ(g_perGamePrefs.noEnemyOobReports, 0) << "the enemy shows at the end";
  EXPECT_EQ(Front(), nullptr);

  // Without the file the report is silent; the button tries again and finds it.
  std::filesystem::remove_all(root_ / "zSounds");
  audio_->Clear();
  Steps({Look([](PortRecord*) { EXPECT_FALSE(pf::SoundPlaying()); }),
         [this] { WriteTune(); }, ClickItem(204),
         Look([audio](PortRecord*) { EXPECT_TRUE(TunePlays(audio)); }), Key(pf::kVkEscape)});
  EXPECT_EQ(ShowGameStatusReport(6), 0);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_FALSE(pf::SoundPlaying());

  // Reports > Game Status... has no music and no button.
  audio_->Clear();
  Steps({Look([](PortRecord* d) { EXPECT_EQ(FindDialogItem(d, 204), nullptr); }),
         Key(pf::kVkEscape)});
  HandleReportsMenu(1);
  EXPECT_TRUE(audio_->Played().empty());
}

TEST_F(GameEndReport, AHostWithoutADisplayStaysWindowless) {
  WriteTune();
  NullCombatHost scripted;
  CombatHost* program = g_combatHost;
  g_combatHost = &scripted;
  EXPECT_EQ(EndGame(), 1);
  g_combatHost = program;
  EXPECT_EQ(Front(), nullptr);
  EXPECT_TRUE(audio_->Played().empty());
  EXPECT_TRUE(script().ScriptExhausted());
}

}  // namespace
