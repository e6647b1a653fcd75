// The report windows driven headless: a text report with its title row and its reopening
// check box, the game status report, the order-of-battle windows and their roster click.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "combat/unit_tallies.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "platform/ui/window.h"
#include "reports/report_builders.h"
#include "reports/ui/oob_windows.h"
#include "reports/ui/report_window.h"
#include "reports/ui/reports_menu.h"
#include "shell/shell_fixture.h"
#include "shell/unit_symbol_sets.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/scrolling_list.h"

namespace {

std::string Artifact(const char* name) {
  return std::string(KORVAN_ARTIFACTS_DIR) + "/" + name;
}

class ReportWindows : public ShellTest {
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
    while (g_unitTallies != nullptr) {
      UnitTally* next = g_unitTallies->next;
      delete g_unitTallies;
      g_unitTallies = next;
    }
    ShellTest::TearDown();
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

  static PortRecord* Front() {
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      return reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
    }
    return nullptr;
  }
  static std::string Row(PortRecord* d, int row) {
    DialogItem* item = FindDialogItem(d, 201);
    if (item == nullptr || item->list == nullptr) return "<no list>";
    char text[256] = {};
    int length = 0;
    GetListRowText(text, &length, row, item->list);
    return text;
  }

  using StepFn = std::function<void()>;
  void Steps(std::vector<StepFn> steps) {
    steps_ = std::move(steps);
    script().Call([this] { RunStep(0); });
  }
  void RunStep(size_t i) {
    if (i >= steps_.size()) return;
    steps_[i]();
    if (i + 1 < steps_.size()) script().Call([this, i] { RunStep(i + 1); });
  }
  StepFn Key(int vk) {
    return [this, vk] { script().PressKey(vk); };
  }
  StepFn Shot(const char* name) {
    return [this, name] {
      std::string error;
      EXPECT_TRUE(script().Screenshot(Artifact(name), &error)) << error;
    };
  }
  static StepFn Look(std::function<void(PortRecord*)> check) {
    return [check] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      check(d);
    };
  }
  StepFn ClickItem(int id) {
    return [this, id] {
      PortRecord* d = Front();
      ASSERT_NE(d, nullptr);
      DialogItem* item = FindDialogItem(d, id);
      ASSERT_NE(item, nullptr) << id;
      const pf::Point p = pf::ClientToScreen(d->window, {(item->rect.left + item->rect.right) / 2,
                                                         (item->rect.top + item->rect.bottom) / 2});
      script().Click(p.x, p.y);
    };
  }
  std::vector<StepFn> steps_;
};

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

TEST_F(ReportWindows, NoForceGivingOrdersOpensNothing) {
  g_orderingForce = NO_FORCE;
  EXPECT_EQ(ReportWindow(REPORT_SITUATION), 0);
  EXPECT_EQ(ReportWindow(7), 0);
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
  // The second entry of the second column is the 27th type.
  const int rh = OobRowHeight();
  EXPECT_EQ(OobEntryAt(FORCE_BLUE, 250, 20 + rh + 2), 1027);
  EXPECT_EQ(OobEntryAt(FORCE_BLUE, 20, 20 + 2), 1001);
  EXPECT_EQ(OobEntryAt(FORCE_BLUE, 250, 20 + 10 * rh), 0) << "past the last entry";
  std::string error;
  EXPECT_TRUE(script().Screenshot(Artifact("oob-windows.png"), &error)) << error;
  CloseOobWindows();
  EXPECT_EQ(g_oobWindowsOpen, 0);
  EXPECT_EQ(g_oobWindows[FORCE_BLUE], nullptr);
  EXPECT_EQ(g_symbolSizeMode, 1) << "the size mode comes back";
}

}  // namespace
