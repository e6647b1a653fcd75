// The umpire's unit tools over a headless map: delete and kill with cargo, damage and repair,
// the weapon exchange and the type change with its transport problems, the rules of engagement
// between forces, and the Add Unit rules and window.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "combat/unit_transport.h"
#include "gamedata/preferences.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/transport.h"
#include "orders/duplicate_units.h"
#include "orders/ui/deployment_window.h"
#include "platform/files.h"
#include "platform/ui/draw.h"
#include "platform/ui/keys.h"
#include "platform/ui/sound.h"
#include "setup/add_unit.h"
#include "setup/oob_exchange.h"
#include "setup/roe_matrix.h"
#include "setup/ui/add_unit_window.h"
#include "setup/ui/change_units_window.h"
#include "setup/ui/on_map_setup.h"
#include "setup/ui/options_menu.h"
#include "setup/ui/roe_matrix_window.h"
#include "setup/ui/type_change.h"
#include "setup/ui/unit_tools.h"
#include "setup/umpire_tools.h"
#include "setup/unit_tools.h"
#include "setup/unit_type_change.h"
#include "shell/map_fixture.h"
#include "shell/unit_selection.h"
#include "tests/platform/front_alert.h"
#include "tests/platform/modal_in_front.h"
#include "toolbox/colors.h"
#include "toolbox/geometry.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_items.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/scrolling_list.h"

// The "List Only:" kind filters of the unit lists (their header's names clash with the record
// codecs' in this test).
extern std::uint8_t g_kindFilters[14];
// The item id of the reference windows' record list (the Add Unit window's list of types).
constexpr int kRecordListItem = 11;

namespace {

// Types rebuilt for the tests from the loaded table (the table is loaded again for each test).
constexpr int kTruck = 1002, kApc = 1003, kRifles = 1004, kHeli = 1005, kBigGun = 1006,
              kTank = 1007, kJet = 1008, kUav = 1009;

class UmpireUnits : public MapFixture {
 protected:
  void SetUp() override {
    MapFixture::SetUp();
    auto device = std::make_unique<pf::RecordingAudioDevice>();
    audio_ = device.get();
    pf::SetAudioDevice(std::move(device));
    g_gameMode = MODE_SOLITAIRE;
    g_turn = 1;
    g_isHost = 0;
    g_selectionCount = 0;
    g_killMode = 0;
    script().SetIdlePollLimit(100000);
    Type(kTruck, CLASS_GROUND | CLASS_WHEELED | CLASS_CARRIER, 10, 2, 8000, 0);
    Type(kApc, CLASS_GROUND | CLASS_TRACKED | CLASS_CARRIER, 4, 2, 12000, 0);
    Type(kRifles, CLASS_GROUND | CLASS_INFANTRY, 0, 9, 900, 0);
    Type(kHeli, CLASS_HELICOPTER, 4, 3, 6000, 5000);
    Type(kBigGun, CLASS_INDIRECT_FIRE, 0, 6, 4000, 0);
    Type(kTank, CLASS_GROUND | CLASS_TRACKED | CLASS_TANK, 0, 4, 50000, 0);
    Type(kJet, CLASS_AIRCRAFT, 0, 1, 4000, 0);
    Type(kUav, CLASS_AIRCRAFT | CLASS_UAV, 0, 0, 100, 0);
  }
  void TearDown() override {
    script().ClearScript();
    pf::SetAudioDevice(nullptr);
    g_gameMode = MODE_SOLITAIRE;
    g_pendingMessageType = 0;
    g_isHost = 0;
    MapFixture::TearDown();
  }
  pf::HeadlessBackend& script() { return pf::Headless(); }
  // For a test's life, a 40 by 30 map of 20-unit cells at turn 0 with the umpire's tools on and
  // the set-up limits off, and the Add Unit window's place at (20, 20).
  struct AddUnitOnAMap {
    AddUnitOnAMap() {
      g_mapColumns = 40;
      g_mapRows = 30;
      g_cellSize = 20;
      NewTerrainGrid();
      g_turn = 0;
      g_umpireTools = 1;
      g_ignoreSetupLimits = 1;
      g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
    }
    ~AddUnitOnAMap() {
      g_umpireTools = 0;
      g_ignoreSetupLimits = 0;
      DisposeTerrainGrid();
    }
  };
  // Once Add Unit has been pressed: a click on the map at (300, 200) picks the new unit's point,
  // and Escape closes the window.
  void PickThePointAndClose() {
    script().Wait(50);
    const pf::Point p = pf::ClientToScreen(g_mainWindow->window, {300, 200});
    script().Click(p.x, p.y);
    script().Wait(50);
    script().PressKey(pf::kVkEscape);
  }
  int Sounds(const std::string& id) const {
    int n = 0;
    for (const auto& e : audio_->Played()) n += e.name.find(id) != std::string::npos;
    return n;
  }
  static void Type(int id, std::uint16_t classFlags, int capacity, int personnel, int weight,
                   int lift) {
    UnitTypeRecord& t = g_unitTypes[id - 1000];
    t.classFlags = classFlags;
    t.troopCapacity = std::int16_t(capacity);
    t.personnelPerElement = std::int16_t(personnel);
    t.weightKg = weight;
    t.towCapacityKg = lift;
    t.wreckKind = 0;
    // Fielded with several elements, as the catalogue's types of the ground and helicopters.
    t.sizeClass = (classFlags & (CLASS_GROUND | CLASS_HELICOPTER)) != 0 ? 1 : 0;
  }
  static void Board(UnitRecord* passenger, UnitRecord* carrier) {
    passenger->carryState |= CARRY_CARRIED;
    passenger->carrier = carrier;
    carrier->carryState |= CARRY_CARRYING;
    carrier->load = std::int16_t(carrier->load + passenger->personnel);
  }
  static void Select(UnitRecord* u) {
    u->flags1 |= FLAGS1_SELECTED;
    ++g_selectionCount;
  }
  static bool Gone(const UnitRecord* u) { return u->position.h == -999; }
  static int Tally(int typeId, int force) {
    for (UnitTally* t = g_unitTallies; t != nullptr; t = t->next)
      if (t->typeId == typeId && t->force == force) return t->elements;
    return -1;
  }
  static void AddTally(int typeId, int force, int elements) {
    auto* t = new UnitTally{};
    t->typeId = std::int16_t(typeId);
    t->force = std::int16_t(force);
    t->elements = std::int16_t(elements);
    UnitTally** link = &g_unitTallies;
    while (*link != nullptr) link = &(*link)->next;
    *link = t;
  }
  // The front program dialog, or null.
  static PortRecord* FrontDialog() {
    PortRecord* found = nullptr;
    for (pf::Window w : pf::TopLevelWindows()) {
      if (!pf::IsWindowVisible(w) || pf::GetWindowClassName(w) != kMockDialogClass) continue;
      auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (d != nullptr && d->firstItem != nullptr) found = d;
    }
    return found;
  }
  // Client origins: a bordered dialog centred on the 1024 x 768 screen, a window at a position.
  static pf::Point Centred(int width, int height) {
    return {(1024 - width) / 2 + 1, (768 - height) / 2 + 1};
  }
  static pf::Point At(PackedPoint topLeft) { return {topLeft.h + 1, topLeft.v + 1}; }
  void ClickAt(pf::Point origin, int x, int y) { script().Click(origin.x + x, origin.y + y); }
  void ShotFront(const std::string& name) {
    script().Wait(50);  // the pending paints first
    script().Call([this, name] {
      std::string error;
      EXPECT_TRUE(script().Screenshot(std::string(KORVAN_ARTIFACTS_DIR) + "/" + name, &error))
          << error;
    });
  }
  pf::RecordingAudioDevice* audio_ = nullptr;
};

// ---- Delete and kill
// ------------------------------------------------------------------------------

TEST_F(UmpireUnits, DeletingATransportTakesItsLoadedTransportAndCargoWithIt) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 1, 100, 100);
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1, 100, 100);
  UnitRecord* rifles = Place(FORCE_BLUE, kRifles, 1, 100, 100);
  UnitRecord* other = Place(FORCE_BLUE, kTank, 1, 200, 200);
  Board(apc, truck);
  Board(rifles, apc);
  const int shares = UnitTypeValue(kTruck) + UnitTypeValue(kApc) + UnitTypeValue(kRifles);
  g_forces[FORCE_BLUE].forceValue = shares + 7;
  AddTally(kTruck, FORCE_BLUE, 3);
  AddTally(kApc, FORCE_BLUE, 1);
  AddTally(kRifles, FORCE_BLUE, 1);
  Select(truck);
  HandleOptionsMenu(19);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 1) << "all three deleted and purged";
  EXPECT_EQ(g_forces[FORCE_BLUE].units, other);
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, 7);
  EXPECT_EQ(Tally(kTruck, FORCE_BLUE), 2);
  // Two tallies are spent; each deletion frees at most one.
  EXPECT_EQ(Tally(kApc, FORCE_BLUE), -1);
  EXPECT_EQ(Tally(kRifles, FORCE_BLUE), -1);
  EXPECT_EQ(g_selectionCount, 0);

  // Values and tallies never go below 0.
  g_forces[FORCE_BLUE].forceValue = 1;
  Select(other);
  HandleOptionsMenu(19);
  EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, 0);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 0);
}

TEST_F(UmpireUnits, MoreThanTenSelectedAsksFirst) {
  for (int count : {10, 11}) {
    SCOPED_TRACE(count);
    for (int i = 0; i < count; ++i) Select(Place(FORCE_BLUE, kTank, 1, 50 + 10 * i, 80));
    if (count == 11) ClickAt(Centred(354, 108), 259, 88);  // No
    HandleOptionsMenu(19);
    EXPECT_TRUE(script().ScriptExhausted());
    EXPECT_EQ(CountUnits(FORCE_BLUE), count == 10 ? 0 : 11);
    EXPECT_EQ(g_selectionCount, 0);
  }
}

TEST_F(UmpireUnits, KillingATowerReleasesWhatItTowsAndDeletingTakesIt) {
  for (int kill : {1, 0}) {
    SCOPED_TRACE(kill ? "kill" : "delete");
    UnitRecord* tower = Place(FORCE_BLUE, kTruck, 1, 300, 300);
    UnitRecord* gun = Place(FORCE_BLUE, kBigGun, 1, 300, 300);
    gun->carryState = CARRY_TOWED;
    gun->tower = tower;
    tower->carryState = CARRY_TOWING;
    Select(tower);
    HandleOptionsMenu(kill ? 22 : 19);
    EXPECT_EQ(g_killMode, 0);
    if (kill) {
      ASSERT_EQ(CountUnits(FORCE_BLUE), 1);
      EXPECT_EQ(g_forces[FORCE_BLUE].units, gun);
      EXPECT_FALSE(Gone(gun));
      EXPECT_EQ(gun->tower, nullptr);
      EXPECT_EQ(gun->carryState & CARRY_TOWED, 0);
      RemoveUnitFromPlay(gun, 0);
      PurgeRemovedUnits(FORCE_BLUE);
    } else {
      EXPECT_EQ(CountUnits(FORCE_BLUE), 0);
    }
  }
}

TEST_F(UmpireUnits, ATargetReferencePointMarkerTakesItsPointAlong) {
  UnitRecord* marker = AddUnit(FORCE_BLUE, 3, 120, 140);
  auto* trp = new TrpRecord{};
  trp->force = FORCE_BLUE;
  trp->point = marker->position;
  g_trps = trp;
  Select(marker);
  HandleOptionsMenu(19);
  EXPECT_EQ(g_trps, nullptr);
  EXPECT_FALSE(RemoveTrpAtUnit(FORCE_BLUE, PackedPoint{1, 1}));
}

// ---- Damage and repair
// ---------------------------------------------------------------------------

TEST_F(UmpireUnits, DamageAndRepairRefusals) {
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 2);
  UnitRecord* heli = Place(FORCE_BLUE, kHeli, 1);
  UnitRecord* rifles = Place(FORCE_BLUE, kRifles, 1);
  UnitRecord* red = Place(FORCE_RED, kTank, 1);
  UnitRecord* marker = AddUnit(FORCE_BLUE, 3, 40, 40);
  struct Case {
    const char* what;
    UnitRecord* unit;
    std::int16_t mode;
    int umpireSeat;
    UnitToolRefusal damage, repair;
  } cases[] = {
      {"own tank", tank, MODE_HOT_SEAT, 0, TOOL_ACCEPTED, TOOL_NEEDS_NO_REPAIR},
      {"a helicopter may be damaged", heli, MODE_HOT_SEAT, 0, TOOL_ACCEPTED, TOOL_NEEDS_NO_REPAIR},
      {"infantry", rifles, MODE_HOT_SEAT, 0, TOOL_WRONG_TYPE, TOOL_NEEDS_NO_REPAIR},
      {"a marker", marker, MODE_HOT_SEAT, 0, TOOL_WRONG_TYPE, TOOL_NEEDS_NO_REPAIR},
      {"another force's unit", red, MODE_HOT_SEAT, 0, TOOL_OTHER_FORCE, TOOL_OTHER_FORCE},
      {"another force's unit in solitaire", red, MODE_SOLITAIRE, 0, TOOL_ACCEPTED,
       TOOL_NEEDS_NO_REPAIR},
      {"another force's unit at the umpire seat", red, MODE_HOT_SEAT, 1, TOOL_ACCEPTED,
       TOOL_NEEDS_NO_REPAIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_gameMode = c.mode;
    g_umpireSeat = std::int16_t(c.umpireSeat);
    EXPECT_EQ(DamageRefusal(c.unit, FORCE_BLUE), c.damage);
    EXPECT_EQ(RepairRefusal(c.unit, FORCE_BLUE), c.repair);
  }
  g_umpireSeat = 0;
  g_gameMode = MODE_SOLITAIRE;
  DamageUnitMobility(tank);
  EXPECT_EQ(tank->elements, 1) << "one element split off as its own immobilized unit";
  UnitRecord* split = tank->next;
  while (split != nullptr && (split->flags2 & FLAGS2_IMMOBILIZED) == 0) split = split->next;
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(RepairRefusal(split, FORCE_BLUE), TOOL_ACCEPTED);
  split->orderCount = 3;
  RepairUnitMobility(split);
  EXPECT_EQ(split->flags2 & FLAGS2_IMMOBILIZED, 0);
  EXPECT_EQ(split->orderCount, 0);
}

TEST_F(UmpireUnits, DamageInWaterIsRefusedEvenForATrackedUnit) {
  g_mapColumns = 40;
  g_mapRows = 30;
  g_cellSize = 20;
  ASSERT_EQ(NewTerrainGrid(), 0);
  g_terrainGrid[5 + 5 * g_mapColumns] = TerrainCell(TERRAIN_CLASS_WATER << CELL_MOVE_COST_SHIFT);
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 105, 105);
  EXPECT_EQ(DamageRefusal(tank, FORCE_BLUE), TOOL_IN_WATER);
  // Added units put on water start moving.
  UnitRecord* added = CreateAddedUnit(FORCE_BLUE, kTank, 1, 2, 1, nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->posture, POSTURE_HALTED);
  EXPECT_TRUE(PrepareAddedUnitAt(added, PackedPoint{105, 105}));
  EXPECT_EQ(added->posture, POSTURE_MOVING);
  DisposeTerrainGrid();
}

TEST_F(UmpireUnits, RepairCommandClicksUnitsUntilAKey) {
  UnitRecord* tank = Place(FORCE_BLUE, kTank, 1, 150, 120);
  UnitRecord* fine = Place(FORCE_BLUE, kTank, 1, 250, 120);
  for (UnitRecord* u : {tank, fine}) {
    ComputeUnitSymbolRect(u, u->position);
    ChooseUnitSymbolImage(u);
  }
  tank->flags2 |= FLAGS2_IMMOBILIZED;
  for (const UnitRecord* u : {tank, fine}) {
    const pf::Point p = pf::ClientToScreen(g_mainWindow->window, {u->position.h, u->position.v});
    script().Click(p.x, p.y);
  }
  script().PressKey(pf::kVkReturn);  // "The selected unit does not need repair."
  script().PressKey(pf::kVkEscape);  // ends the picking
  HandleOptionsMenu(24);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(tank->flags2 & FLAGS2_IMMOBILIZED, 0);
  EXPECT_EQ(Sounds("13616"), 1);
  EXPECT_EQ(Sounds("13071"), 1);
}

// ---- Change Units & Weapons
// ----------------------------------------------------------------------

TEST_F(UmpireUnits, ExcludedTypesAndExchangeGroups) {
  EXPECT_TRUE(IsExcludedUnitType(26));
  EXPECT_TRUE(IsExcludedUnitType(1256));
  EXPECT_TRUE(IsExcludedUnitType(1491));
  g_unitTypes[10].classFlags = CLASS_WATERCRAFT;
  EXPECT_TRUE(IsExcludedUnitType(1010));
  g_unitTypes[11].classFlags = CLASS_GROUND;
  g_unitTypes[11].wreckKind = 99;
  EXPECT_TRUE(IsExcludedUnitType(1011));
  EXPECT_FALSE(IsExcludedUnitType(kTank));
  if (g_unitTypeCount >= 545) {
    EXPECT_FALSE(IsExcludedUnitType(1540) && !IsExcludedChangeTarget(1540));
    EXPECT_TRUE(IsExcludedChangeTarget(1540));
  }
  int group[8] = {};
  ASSERT_EQ(WeaponExchangeGroup(1012, group), 1);
  EXPECT_EQ(group[0], 1069);
  ASSERT_EQ(WeaponExchangeGroup(1069, group), 1);
  EXPECT_EQ(group[0], 1012);
  EXPECT_EQ(WeaponExchangeGroup(1063, group), 2);
  EXPECT_EQ(WeaponExchangeGroup(1001, group), 6);
  EXPECT_EQ(WeaponExchangeGroup(1013, group), 7);
  EXPECT_EQ(WeaponExchangeGroup(1500, group), 0);
}

TEST_F(UmpireUnits, ChangeWeaponTakesTheRangesFromTheFirstSlot) {
  ASSERT_GE(g_weaponCount, 197);
  UnitRecord* u = Place(FORCE_BLUE, kTank, 1);
  UnitRecord* v = Place(FORCE_BLUE, kTank, 1);
  for (UnitRecord* x : {u, v}) {
    x->weaponSlots[0] = 12;  // 1012 in the first slot
    x->weaponSlots[1] = 1;   // 1001 in the second
    x->ammunition[1] = 77;
    x->engagementRange = 5;
  }
  Select(u);
  ChangeWeapon(CHANGE_SELECTED_UNITS, FORCE_BLUE, 1001, 1015);
  EXPECT_EQ(u->weaponSlots[1], 15);
  EXPECT_EQ(u->ammunition[1], 77) << "ammunition stays";
  const double range = g_weapons[12].maxRangeSq;
  EXPECT_EQ(u->engagementRange, range);
  EXPECT_EQ(u->weaponEngagementRange, range);
  EXPECT_EQ(u->maxEngagementRange, range);
  EXPECT_EQ(v->weaponSlots[1], 1) << "not selected";
  ChangeWeapon(CHANGE_WHOLE_FORCE, FORCE_BLUE, 1001, 1001);
  ChangeWeapon(CHANGE_WHOLE_FORCE, FORCE_BLUE, 0, 1015);
  EXPECT_EQ(v->weaponSlots[1], 1);
  // The easy change to OPFOR: rifles and light anti-armour weapons of the whole force.
  v->weaponSlots[2] = 113;  // 1113, a CA LAAW
  ChangeSmallArmsTo(5, FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_EQ(v->weaponSlots[1], 15);
  EXPECT_EQ(v->weaponSlots[2], 17);
  EXPECT_TRUE(ForceCarriesWeapon(FORCE_BLUE, CHANGE_WHOLE_FORCE, 1017));
  EXPECT_FALSE(ForceCarriesWeapon(FORCE_BLUE, CHANGE_WHOLE_FORCE, 1113));
}

TEST_F(UmpireUnits, WeaponRowsAreSortedByNationWhateverTheUnitsCarry) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  // US (1013), CA (1113), GM (1170) carried in that order.
  int slots[3] = {13, 113, 170};
  for (int s : slots) {
    UnitRecord* r = Place(FORCE_BLUE, kRifles, 1);
    for (int k = 0; k < WEAPON_SLOTS; ++k) r->weaponSlots[k] = 0;
    r->weaponSlots[0] = std::int16_t(s);
  }
  std::vector<std::string> rows;
  ClickAt(At(g_prefs.dataBaseWindowPos), 99, 35);  // "Wpns"
  script().Call([&] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    DialogItem* from = FindDialogItem(d, 419);
    ASSERT_NE(from, nullptr);
    for (int r = 0; r < ListRowCount(from->list); ++r) {
      char text[256] = {};
      int length = 0;
      GetListRowText(text, &length, r, from->list);
      rows.emplace_back(text, size_t(length));
    }
  });
  ShotFront("change-units.png");
  script().PressKey(pf::kVkEscape);
  ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_TRUE(script().ScriptExhausted());
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(0, 3), "CA ");
  EXPECT_EQ(rows[1].substr(0, 3), "GM ");
  EXPECT_EQ(rows[2].substr(0, 3), "US ");
}

// An arrow key that moves "Change From" to another weapon offers that weapon's exchange group in
// "Change To", as a click does: no weapon leaves its group.
TEST_F(UmpireUnits, AnArrowKeyInChangeFromOffersTheNewWeaponsGroup) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  UnitRecord* laaw = Place(FORCE_BLUE, kRifles, 1);   // the US AT4 (1013), the first row
  UnitRecord* rifle = Place(FORCE_BLUE, kRifles, 1);  // the US rifle (1001), the second
  for (UnitRecord* u : {laaw, rifle}) {
    for (int k = 0; k < WEAPON_SLOTS; ++k) u->weaponSlots[k] = 0;
  }
  laaw->weaponSlots[0] = 13;
  rifle->weaponSlots[0] = 1;
  const pf::Point o = At(g_prefs.dataBaseWindowPos);
  ClickAt(o, 99, 35);  // "Wpns"
  script().PressKey(pf::kVkDown);
  int offered = -1;
  script().Call([&offered] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    offered = ListRowCount(FindDialogItem(d, 420)->list);  // "Change To"
  });
  ClickAt(o, 400, 98);  // the first "Change To" row
  ClickAt(o, 690, 449);  // "Do Change"
  script().PressKey(pf::kVkEscape);
  ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(laaw->weaponSlots[0], 13) << "not the row chosen";
  int group[8] = {};
  const int n = WeaponExchangeGroup(1001, group);
  EXPECT_EQ(offered, n) << "\"Change To\" offers another weapon's group";
  bool inGroup = false;
  for (int k = 0; k < n; ++k) inGroup = inGroup || group[k] == 1000 + rifle->weaponSlots[0];
  EXPECT_TRUE(inGroup) << "the rifle became weapon " << 1000 + rifle->weaponSlots[0];
  EXPECT_NE(rifle->weaponSlots[0], 1) << "Do Change changed nothing";
}

// Every "List Only" box shows whole: no line of the window is drawn over the last one.
TEST_F(UmpireUnits, NoLineOfTheChangeWindowCoversAListOnlyBox) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  int covered = -1;
  script().Wait(50);
  script().Call([&] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    covered = 0;
    for (DialogItem* box = d->firstItem; box != nullptr; box = box->next) {
      if (box->id < 300 || box->id > 315) continue;  // the kind boxes, to "Post WWII"
      for (DialogItem* other = d->firstItem; other != nullptr; other = other->next) {
        ShortRect overlap;
        if (other != box && other->visible && other->kind == ITEM_STATIC_TEXT &&
            RectIntersection(&overlap, other->rect, box->rect) != 0) {
          ADD_FAILURE() << "box " << box->id << " is covered by \"" << other->text << "\"";
          ++covered;
        }
      }
    }
  });
  script().PressKey(pf::kVkEscape);
  ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(covered, 0);
}

// A right click on a list opens the data base on that list's row, whichever list was clicked
// plainly last, and whatever "List Only:" filter hides the type; the filter stays on after.
TEST_F(UmpireUnits, ARightClickOpensTheDataBaseOnTheClickedListsType) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  Place(FORCE_BLUE, kTank, 1);  // "Change From" holds the tank alone
  char tank[256] = {};
  LoadText(tank, 1000 + g_unitTypes[kTank - 1000].nameIndex, 0);
  const pf::Point o = At(g_prefs.dataBaseWindowPos);
  constexpr int kFrom = 100, kTo = 400, kFirstRow = 98;
  struct Case {
    const char* what;
    std::vector<int> plain;  // the lists clicked plainly before, at their first row
    int right;               // the list clicked with the right button, at its first row
    int kind = -1;           // the kind filter on (its index), -1 for none
  } cases[] = {
      {"\"Change From\" after \"Change To\"", {kTo}, kFrom},
      {"\"Change To\" with nothing clicked before", {}, kTo},
      {"\"Change From\" with \"Infantry\" on, which hides the tank", {}, kFrom, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_kindFilters, 0, sizeof g_kindFilters);
    if (c.kind >= 0) g_kindFilters[c.kind] = 1;
    std::string shown = "<no data base>", offered;
    for (int x : c.plain) ClickAt(o, x, kFirstRow);
    script().Call([&] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr);
      char text[256] = {};
      GetListRowText(text, nullptr, 0, FindDialogItem(d, 420)->list);
      offered = text;  // "Change To"'s first row
    });
    script().Click(o.x + c.right, o.y + kFirstRow, pf::MouseButton::kRight);
    script().Wait(50);
    script().Call([&] {
      PortRecord* d = FrontDialog();
      DialogItem* records = d != nullptr ? FindDialogItem(d, kRecordListItem) : nullptr;
      if (records == nullptr || records->list == nullptr || records->list->selected <= 0) return;
      char text[256] = {};
      GetListRowText(text, nullptr, records->list->selected - 1, records->list);
      shown = text;
    });
    script().PressKey(pf::kVkEscape);  // the data base
    script().PressKey(pf::kVkEscape);
    ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
    EXPECT_TRUE(script().ScriptExhausted());
    ASSERT_EQ(offered.find(tank), std::string::npos) << "\"Change To\" offers the tank first";
    if (c.right == kFrom) {
      EXPECT_NE(shown.find(tank), std::string::npos) << shown;
    } else {
      EXPECT_EQ(shown, offered);
    }
    if (c.kind >= 0) {
      EXPECT_EQ(g_kindFilters[c.kind], 1) << "the user's filter is on again";
    }
  }
  std::memset(g_kindFilters, 0, sizeof g_kindFilters);
}

// Set-up keeps its window of waiting units over every window; the Change Units & Weapons window,
// opened while it is up and where it lies, comes up in front of it all the same: its "Units" and
// "Wpns" buttons show as the window draws them, and a click on "Wpns" takes the weapons.
TEST_F(UmpireUnits, TheChangeWindowOpensInFrontOfTheSetUpWindow) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  g_prefs.deploymentWindowPos = PackedPoint{10, 10};
  Place(FORCE_BLUE, kTank, 1, 100, 100)->state = UNIT_AWAITING_SETUP;
  OpenDeploymentWindow(FORCE_BLUE);
  ASSERT_NE(g_deploymentWindow, nullptr);
  struct Closed {
    ~Closed() {
      DisposeProgramWindow(g_deploymentWindow);
      g_deploymentWindow = nullptr;
    }
  } closed;
  const pf::Point o = At(g_prefs.dataBaseWindowPos);
  // "Units" and "Wpns" with their labels, on the screen.
  const pf::Rect buttons{o.x + 10, o.y + 28, o.x + 140, o.y + 42};
  ASSERT_EQ(pf::Intersect(pf::GetWindowRect(g_deploymentWindow->window), buttons), buttons)
      << "the set-up window lies over the buttons";
  auto changeWindow = [] {
    for (pf::Window w : pf::TopLevelWindows()) {
      auto* d = reinterpret_cast<PortRecord*>(pf::GetWindowWord(w));
      if (pf::GetWindowClassName(w) == kMockDialogClass && d != nullptr &&
          FindDialogItem(d, 206) != nullptr)
        return d;
    }
    return static_cast<PortRecord*>(nullptr);
  };
  int covered = -1;
  int wpns = -1;
  script().Wait(50);
  script().Call([&] {
    PortRecord* d = changeWindow();
    ASSERT_NE(d, nullptr);
    covered = modal_test::CoveredPixels(d->window, buttons);
  });
  ClickAt(o, 99, 35);  // "Wpns"
  script().Call([&] {
    if (PortRecord* d = changeWindow()) wpns = GetItemValue(d, 206, 0);
  });
  script().PressKey(pf::kVkEscape);
  ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(covered, 0) << "pixels of the buttons not the window's own";
  EXPECT_EQ(wpns, 1) << "the click on \"Wpns\" went elsewhere";
}

TEST_F(UmpireUnits, DoChangeInTheWindowChangesEveryUnitOfTheType) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  const ListFilterPrefs filters = g_listFilterPrefs;
  g_listFilterPrefs.nationFilter = 0x9fff;  // every nation
  UnitRecord* a = Place(FORCE_BLUE, kTank, 1, 100, 100);
  UnitRecord* b = Place(FORCE_BLUE, kTank, 2, 140, 100);
  UnitRecord* red = Place(FORCE_RED, kTank, 1, 180, 100);
  g_isHost = 1;
  g_settingsSerial = 3;
  const pf::Point o = At(g_prefs.dataBaseWindowPos);
  bool doChangeShown = false;
  ClickAt(o, 400, 98);  // the first "Change To" row ("Change From" has its first row already)
  script().Call([&] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    doChangeShown = FindDialogItem(d, 202)->visible != 0;
  });
  ClickAt(o, 690, 449);  // "Do Change"
  script().PressKey(pf::kVkEscape);
  ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_TRUE(doChangeShown);
  EXPECT_NE(a->typeId, kTank);
  EXPECT_EQ(b->typeId, a->typeId);
  EXPECT_EQ(b->elements, 2);
  EXPECT_EQ(red->typeId, kTank) << "another force's unit";
  EXPECT_EQ(g_settingsSerial, 4);
  g_listFilterPrefs = filters;
}

// The "Change To" selection goes wherever the window lets it go: a refill of the list, Do
// Change in either mode and any filter change leave no row selected and Do Change hidden, so
// that Do Change never offers a type or a weapon the umpire did not choose.
TEST_F(UmpireUnits, TheChangeToSelectionGoesOnEveryRefillDoChangeAndFilter) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  const ListFilterPrefs filters = g_listFilterPrefs;
  std::array<std::uint8_t, sizeof g_kindFilters> kinds;
  std::copy(std::begin(g_kindFilters), std::end(g_kindFilters), kinds.begin());
  g_listFilterPrefs.nationFilter = 0x9fff;  // every nation
  UnitRecord* laaw = Place(FORCE_BLUE, kTank, 1, 100, 100);   // the US AT4 (1013), first
  UnitRecord* rifle = Place(FORCE_BLUE, kTank, 1, 140, 100);  // the US rifle (1001), second
  for (UnitRecord* u : {laaw, rifle}) {
    for (int k = 0; k < WEAPON_SLOTS; ++k) u->weaponSlots[k] = 0;
  }
  const pf::Point o = At(g_prefs.dataBaseWindowPos);
  // Where the rows and the filter boxes stand, as the window opens.
  int rowHeight = 0;
  ShortRect listOnly{}, nation{};
  script().Call([&] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    rowHeight = FindDialogItem(d, 420)->list->rowHeight;
    listOnly = FindDialogItem(d, 301)->rect;
    nation = FindDialogItem(d, 208)->rect;
  });
  script().PressKey(pf::kVkEscape);
  ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  ASSERT_GT(rowHeight, 0);
  auto row = [&](int x, int k) { ClickAt(o, x, 88 + rowHeight * k + rowHeight / 2); };
  auto box = [&](const ShortRect& r) { ClickAt(o, (r.left + r.right) / 2, (r.top + r.bottom) / 2); };
  constexpr int kFrom = 100, kTo = 400;
  const struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"Wpns: another \"Change From\" weapon",
       [&] {
         ClickAt(o, 99, 35);  // "Wpns"
         row(kTo, 3);
         row(kFrom, 1);  // the rifle: "Change To" refilled with rifles
       }},
      {"Wpns: Do Change",
       [&] {
         ClickAt(o, 99, 35);
         row(kTo, 3);
         ClickAt(o, 690, 449);  // "Do Change"
       }},
      {"Wpns, back to Units", [&] { ClickAt(o, 99, 35); row(kTo, 3); ClickAt(o, 19, 35); }},
      {"Units: a \"List Only\" box", [&] { row(kTo, 3); box(listOnly); }},
      {"Units: a nation box", [&] { row(kTo, 3); box(nation); }},
      {"Units: Do Change, then a \"Change From\" click",
       [&] {
         row(kTo, 1);
         ClickAt(o, 690, 449);  // "Do Change"
         row(kFrom, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    laaw->weaponSlots[0] = 13;
    rifle->weaponSlots[0] = 1;
    g_listFilterPrefs = filters;
    g_listFilterPrefs.nationFilter = 0x9fff;
    std::copy(kinds.begin(), kinds.end(), std::begin(g_kindFilters));
    c.act();
    int selected = -1;
    bool doChangeShown = true;
    script().Call([&] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr);
      selected = FindDialogItem(d, 420)->list->selected;
      doChangeShown = FindDialogItem(d, 202)->visible != 0;
    });
    ClickAt(o, 690, 449);  // "Do Change", had it stayed: it must change nothing now
    script().PressKey(pf::kVkEscape);
    const int rifleBefore = rifle->weaponSlots[0];
    ChangeUnitsWindow(FORCE_BLUE, CHANGE_WHOLE_FORCE);
    EXPECT_TRUE(script().ScriptExhausted());
    script().ClearScript();
    EXPECT_EQ(selected, 0) << "row " << selected - 1 << " of \"Change To\" stayed selected";
    EXPECT_FALSE(doChangeShown);
    if (c.what[0] == 'W' && std::string(c.what).find("Do Change") == std::string::npos) {
      EXPECT_EQ(rifle->weaponSlots[0], rifleBefore) << "the rifle became another weapon";
    }
  }
  g_listFilterPrefs = filters;
  std::copy(kinds.begin(), kinds.end(), std::begin(g_kindFilters));
}

TEST_F(UmpireUnits, EasySmallArmsChangeToOpfor) {
  UnitRecord* u = Place(FORCE_BLUE, kRifles, 1);
  for (int k = 0; k < WEAPON_SLOTS; ++k) u->weaponSlots[k] = 0;
  u->weaponSlots[0] = 100;  // 1100, the AU/NZ rifle
  u->weaponSlots[1] = 75;   // 1075, the AU/NZ light anti-armour weapon
  g_isHost = 1;
  g_settingsSerial = 0;
  const pf::Point o = Centred(367, 175);
  ClickAt(o, 19, 46 + 16 * 5 + 7);  // "OPFOR"
  ClickAt(o, 318, 155);             // "Do Change"
  EasySmallArmsChange(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(u->weaponSlots[0], 15);
  EXPECT_EQ(u->weaponSlots[1], 17);
  EXPECT_EQ(g_settingsSerial, 1);
  // Cancel changes nothing.
  ClickAt(o, 235, 155);
  EasySmallArmsChange(FORCE_BLUE, CHANGE_WHOLE_FORCE);
  EXPECT_EQ(g_settingsSerial, 1);
}

TEST_F(UmpireUnits, TooManySelectedUnitsAreRefused) {
  const int saved = g_unitTypeCount;
  for (int i = 0; i < 3; ++i) Select(Place(FORCE_BLUE, kTank, 1));
  g_unitTypeCount = 2;  // one more selected than there are types
  script().PressKey(pf::kVkReturn);
  ChangeUnitsWindow(FORCE_BLUE, CHANGE_SELECTED_UNITS);
  g_unitTypeCount = saved;
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(Sounds("13071"), 1);
}

// ---- Type change
// -----------------------------------------------------------------------------------

std::vector<int> g_asked;
std::vector<int> g_answers;
std::vector<int> g_elementsWhenAsked;
int Ask(PortRecord*, UnitRecord* unit, int, int problem) {
  g_asked.push_back(problem);
  const UnitRecord* grown = problem == 4 ? unit->carrier : unit;
  g_elementsWhenAsked.push_back(grown != nullptr ? grown->elements : 0);
  if (g_answers.empty()) return PROBLEM_CANCEL;
  const int answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}
void Script(std::vector<int> answers) {
  g_asked.clear();
  g_elementsWhenAsked.clear();
  g_answers = std::move(answers);
}

TEST_F(UmpireUnits, RoomOfACarrierAllowsATenthPerElement) {
  EXPECT_EQ(CarrierRoom(10, 2, 0), 22);
  EXPECT_EQ(CarrierRoom(10, 2, 23), -1);
  EXPECT_EQ(CarrierRoom(0, 3, 0), 0);
  EXPECT_EQ(CarrierRoom(1, 3, 0), 6) << "0.1 + 0.9 makes one";
}

TEST_F(UmpireUnits, TypeChangeProblemsAreFoundInOrder) {
  struct Case {
    const char* what;
    int from;
    int passengers;  // rifles of 9 persons carried by the unit
    bool onHelicopter;
    int to;
    std::vector<int> answers;
    std::vector<int> asked;
    int result;
    int typeAfter;
  };
  const Case cases[] = {
      {"nothing in the way", kTank, 0, false, kApc, {}, {}, 0, kApc},
      {"too heavy for its helicopter, skipped",
       kRifles,
       0,
       true,
       kTank,
       {PROBLEM_SKIP},
       {1},
       0,
       kRifles},
      {"too heavy, taken off the helicopter", kRifles, 0, true, kTank, {204}, {1}, 0, kTank},
      {"light enough, but a jet rides in no helicopter", kRifles, 0, true, kJet, {204}, {1}, 0,
       kJet},
      {"a UAV rides on", kRifles, 0, true, kUav, {}, {}, 0, kUav},
      {"light enough, but the helicopter's room is checked too",
       kRifles,
       0,
       true,
       kBigGun,
       {PROBLEM_CANCEL},
       {4},
       1,
       kRifles},
      {"troops aboard a type that carries none, unloaded",
       kApc,
       1,
       false,
       kTank,
       {203},
       {2},
       0,
       kTank},
      {"overloaded carrier accepted", kTruck, 3, false, kApc, {204}, {3}, 0, kApc},
      {"overloaded carrier, cancel stops the walk",
       kTruck,
       3,
       false,
       kApc,
       {PROBLEM_CANCEL},
       {3},
       1,
       kTruck},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UnitRecord* u = Place(FORCE_BLUE, c.from, 1, 300, 200);
    UnitRecord* heli = nullptr;
    if (c.onHelicopter) {
      heli = Place(FORCE_BLUE, kHeli, 1, 300, 200);
      Board(u, heli);
    }
    for (int p = 0; p < c.passengers; ++p) Board(Place(FORCE_BLUE, kRifles, 1, 300, 200), u);
    Script(c.answers);
    int removed = 0;
    EXPECT_EQ(ChangeUnitType(nullptr, u, c.to, &removed, Ask), c.result);
    EXPECT_EQ(g_asked, c.asked);
    EXPECT_EQ(u->typeId, c.typeAfter);
    if (c.typeAfter == c.to && c.passengers > 0 && c.answers == std::vector<int>{203}) {
      EXPECT_EQ(u->load, 0);
      EXPECT_EQ(u->carryState & CARRY_CARRYING, 0);
    }
    if (heli != nullptr && c.answers.empty()) {
      EXPECT_EQ(u->carrier, heli) << "still aboard";
    }
    if (heli != nullptr && c.answers == std::vector<int>{204}) {
      EXPECT_EQ(u->carrier, nullptr);
      EXPECT_EQ(heli->carryState & CARRY_CARRYING, 0);
      EXPECT_EQ(u->position.h, heli->position.h);
    }
    for (int f = 1; f <= 8; ++f) {
      for (UnitRecord* x = g_forces[f].units; x != nullptr; x = x->next) RemoveUnitFromPlay(x, 0);
      PurgeRemovedUnits(f);
    }
  }
}

// A unit changed into a jet leaves a carrier that is no helicopter unasked, as the helicopter's
// "Take Unit Off Helicopter" sets it down; the carrier's room is then no question.
TEST_F(UmpireUnits, AJetLeavesItsCarrierAtOnce) {
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1, 300, 200);
  UnitRecord* rifles = Place(FORCE_BLUE, kRifles, 1, 300, 200);
  Board(rifles, apc);
  apc->position = PackedPoint{210, 310};
  Script({});
  int removed = 0;
  EXPECT_EQ(ChangeUnitType(nullptr, rifles, kJet, &removed, Ask), 0);
  EXPECT_EQ(g_asked, std::vector<int>{});
  EXPECT_EQ(rifles->typeId, kJet);
  EXPECT_EQ(rifles->carrier, nullptr);
  EXPECT_EQ(rifles->carryState & CARRY_CARRIED, 0);
  EXPECT_EQ(rifles->position.h, 310);
  EXPECT_EQ(apc->load, 0);
  EXPECT_EQ(apc->carryState & CARRY_CARRYING, 0);
}

TEST_F(UmpireUnits, AddMoreVehiclesGrowsTo15AndAsksAgain) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 14, 300, 200);
  truck->ammunition[0] = 140;
  truck->smokeCharges = 28;
  const int capacity = truck->capacity;
  // 80 persons aboard; an APC of 4 per element holds 4 x 15 + 1 x 15 = 75 at most.
  for (int p = 0; p < 8; ++p) {
    UnitRecord* r = Place(FORCE_BLUE, kRifles, 1, 300, 200);
    r->personnel = 10;
    Board(r, truck);
  }
  Script({203, 204});
  int removed = 0;
  EXPECT_EQ(ChangeUnitType(nullptr, truck, kApc, &removed, Ask), 0);
  EXPECT_EQ(g_asked, (std::vector<int>{3, 3}));
  EXPECT_EQ(g_elementsWhenAsked, (std::vector<int>{14, 15})) << "asked again at 15";
  EXPECT_EQ(truck->elements, 15);
  EXPECT_EQ(truck->typeId, kApc);
  (void)capacity;
}

TEST_F(UmpireUnits, AddedElementsBringTheirShare) {
  UnitRecord* u = Place(FORCE_BLUE, kTruck, 14, 300, 200);
  u->ammunition[0] = 140;
  u->ammunition[1] = 15;
  u->smokeCharges = 28;
  u->capacity = 140;
  u->personnel = 28;
  AddShareElement(u);
  EXPECT_EQ(u->elements, 15);
  EXPECT_EQ(u->ammunition[0], 150);
  EXPECT_EQ(u->ammunition[1], 16);
  EXPECT_EQ(u->smokeCharges, 30);
  EXPECT_EQ(u->capacity, 150);
  EXPECT_EQ(u->personnel, 30);
  AddShareElement(u);
  EXPECT_EQ(u->elements, 15) << "never above 15";
}

TEST_F(UmpireUnits, DeleteUnitThenCancelLeavesTheSecondAsItWas) {
  UnitRecord* heli = Place(FORCE_BLUE, kHeli, 2, 300, 200);
  UnitRecord* first = Place(FORCE_BLUE, kRifles, 1, 300, 200);
  UnitRecord* second = Place(FORCE_BLUE, kRifles, 1, 300, 200);
  Board(first, heli);
  Board(second, heli);
  Script({203, PROBLEM_CANCEL});
  ChangeUnitsOfType(nullptr, CHANGE_WHOLE_FORCE, FORCE_BLUE, kRifles, kTank, Ask);
  EXPECT_EQ(g_asked, (std::vector<int>{1, 1}));
  EXPECT_EQ(CountUnits(FORCE_BLUE), 2) << "the first deleted and purged";
  EXPECT_EQ(heli->next, second);
  EXPECT_EQ(second->typeId, kRifles);
  EXPECT_EQ(heli->load, second->personnel);
}

// A deleted unit takes what it carries along, also while its carrier still waits off the map:
// nothing of the load is set down at the map's corner.
TEST_F(UmpireUnits, DeleteUnitTakesTheLoadOfAUnitWaitingOffTheMap) {
  UnitRecord* heli = Place(FORCE_BLUE, kHeli, 2, 300, 200);
  UnitRecord* apc = Place(FORCE_BLUE, kApc, 1, 300, 200);
  UnitRecord* rifles = Place(FORCE_BLUE, kRifles, 1, 300, 200);
  Board(apc, heli);
  Board(rifles, apc);
  for (UnitRecord* u : {heli, apc, rifles}) u->state = UNIT_OFF_MAP;
  Script({203});
  ChangeUnitsOfType(nullptr, CHANGE_WHOLE_FORCE, FORCE_BLUE, kApc, kTank, Ask);
  EXPECT_EQ(g_asked, (std::vector<int>{1}));
  EXPECT_EQ(CountUnits(FORCE_BLUE), 1) << "the carried carrier and its troops deleted and purged";
  EXPECT_EQ(g_forces[FORCE_BLUE].units, heli);
  EXPECT_EQ(heli->state, UNIT_OFF_MAP);
}

TEST_F(UmpireUnits, SingleElementTypesSplitAndTalliesMoveOnlyAfterTurnZero) {
  for (int turn : {0, 2}) {
    SCOPED_TRACE(turn);
    g_turn = std::int16_t(turn);
    UnitRecord* u = Place(FORCE_BLUE, kTank, 3, 300, 200);
    AddTally(kTank, FORCE_BLUE, 3);
    Script({});
    int removed = 0;
    // The big gun is of no ground class and has no size class: its units have one element each.
    EXPECT_EQ(ChangeUnitType(nullptr, u, kBigGun, &removed, Ask), 0);
    int guns = 0;
    for (UnitRecord* x = g_forces[FORCE_BLUE].units; x != nullptr; x = x->next) {
      EXPECT_EQ(x->typeId, kBigGun);
      EXPECT_EQ(x->elements, 1);
      ++guns;
    }
    EXPECT_EQ(guns, 3);
    EXPECT_NE(u->artilleryRecord, nullptr) << "an artillery type gets its record";
    EXPECT_EQ(Tally(kTank, FORCE_BLUE), turn == 0 ? 3 : 0);
    EXPECT_EQ(Tally(kBigGun, FORCE_BLUE), turn == 0 ? -1 : 3);
    while (g_forces[FORCE_BLUE].units != nullptr) {
      UnitRecord* x = g_forces[FORCE_BLUE].units;
      g_forces[FORCE_BLUE].units = x->next;
      delete x;
    }
    while (g_unitTallies != nullptr) {
      UnitTally* t = g_unitTallies;
      g_unitTallies = t->next;
      delete t;
    }
  }
}

TEST_F(UmpireUnits, ProblemWindowShowsTheCaseAndANetworkMessageAnswersCancel) {
  UnitRecord* truck = Place(FORCE_BLUE, kTruck, 15, 300, 200);
  truck->unitId = 42;
  // Case 3 with 15 elements: no "Add More Vehicles".
  script().Call([&] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(FindDialogItem(d, 203)->visible, 0);
    EXPECT_EQ(FindDialogItem(d, 204)->visible, 1);
    EXPECT_EQ(FindDialogItem(d, 205)->visible, 0);
    EXPECT_EQ(FindDialogItem(d, 206)->visible, 1);
  });
  ShotFront("type-change-problem.png");
  script().PressKey(pf::kVkEscape);              // keys do nothing
  ClickAt(Centred(450, 275), 29, 127 + 21 * 5);  // "Unload Troops" (206)
  EXPECT_EQ(TypeChangeProblemWindow(nullptr, truck, kApc, 3), 206);
  EXPECT_TRUE(script().ScriptExhausted());
  // A waiting network message: the window cannot take events, so it answers Cancel.
  g_gameMode = MODE_NETWORK;
  g_pendingMessageType = 12;
  script().PressKey(pf::kVkReturn);
  EXPECT_EQ(TypeChangeProblemWindow(nullptr, truck, kApc, 4), PROBLEM_CANCEL);
}

// ---- Rules of engagement
// ---------------------------------------------------------------------------

TEST_F(UmpireUnits, RoeMatrixIsNotSymmetricAndOkRewritesEveryUnitMask) {
  UnitRecord* blue = Place(FORCE_BLUE, kTank, 1);
  UnitRecord* red = Place(FORCE_RED, kTank, 1);
  blue->roeMask = 0x00ff;  // set one unit at a time before
  int values[9][9] = {};
  for (int f = 1; f <= 8; ++f)
    for (int e = 1; e <= 8; ++e) values[f][e] = ROE_SELF_DEFENSE;
  values[1][2] = ROE_FREE_FIRE;
  g_isHost = 1;
  g_settingsSerial = 65535;
  StoreRoeMatrix(values);
  EXPECT_EQ(g_settingsSerial, 1);
  EXPECT_EQ(g_forces[1].defaultRoeMask, g_forceBits[2]);
  EXPECT_EQ(g_forces[2].defaultRoeMask, 0) << "Red vs Blue is its own box";
  EXPECT_EQ(blue->roeMask, g_forceBits[2]);
  EXPECT_EQ(red->roeMask, 0);
  EXPECT_EQ(RoeBoxValue(1, 2), ROE_FREE_FIRE);
  EXPECT_EQ(RoeBoxValue(2, 1), ROE_SELF_DEFENSE);
  // Ids: force 1 201..207, force 8 271..277, each pair its own.
  EXPECT_EQ(RoeBoxId(1, 2), 201);
  EXPECT_EQ(RoeBoxId(1, 8), 207);
  EXPECT_EQ(RoeBoxId(8, 1), 271);
  EXPECT_EQ(RoeBoxId(8, 7), 277);
}

TEST_F(UmpireUnits, RoeMatrixWindowTogglesABoxAndStoresOnOk) {
  UnitRecord* red = Place(FORCE_RED, kTank, 1);
  red->roeMask = 0x0004;
  g_forces[FORCE_RED].defaultRoeMask = 0;
  // Red's first row (Red vs Blue): left column, second force block.
  const int top = 30 + 7 * 18 + 10;
  const pf::Point o = Centred(540, 580);
  ClickAt(o, 10 + 106 + 50, top + 8);
  ShotFront("roe-matrix.png");
  ClickAt(o, 505, 560);  // OK
  RoeMatrixWindow();
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(g_forces[FORCE_RED].defaultRoeMask, g_forceBits[FORCE_BLUE]);
  EXPECT_EQ(red->roeMask, g_forceBits[FORCE_BLUE]);
  // Cancel changes nothing; so does a network message.
  ClickAt(o, 10 + 106 + 50, top + 8);
  ClickAt(o, 505, 530);
  RoeMatrixWindow();
  g_gameMode = MODE_NETWORK;
  g_pendingMessageType = 12;
  script().PressKey(pf::kVkReturn);
  RoeMatrixWindow();
  EXPECT_EQ(g_forces[FORCE_RED].defaultRoeMask, g_forceBits[FORCE_BLUE]);
}

// ---- Add Unit
// ------------------------------------------------------------------------------------

TEST_F(UmpireUnits, AddUnitQuantitiesAndTheRegistrationMarker) {
  const std::pair<int, int> clamps[] = {{0, 1}, {-3, 1}, {1, 1}, {15, 15}, {16, 15}, {99, 15}};
  for (auto [typed, kept] : clamps) EXPECT_EQ(ClampAddQuantity(typed), kept) << typed;
  EXPECT_EQ(AddUnitTypeId(0), 3) << "the first row is the registration marker";
  EXPECT_EQ(AddUnitTypeId(4), 1004);
  EXPECT_EQ(AddUnitTypeId(g_unitTypeCount + 1), 0);
  EXPECT_FALSE(TypeHasSeveralElements(3));
  EXPECT_FALSE(TypeHasSeveralElements(kBigGun));
  EXPECT_TRUE(TypeHasSeveralElements(kTank));
  EXPECT_TRUE(TypeHasSeveralElements(kHeli));
  UnitRecord* marker = CreateAddedUnit(FORCE_BLUE, 3, 1, 4, 1, nullptr);
  ASSERT_NE(marker, nullptr);
  EXPECT_NE(marker->flags2 & FLAGS2_VISIBLE, 0);
  EXPECT_EQ(marker->facing, 4);
  PrepareAddedUnitAt(marker, PackedPoint{100, 100});
  EXPECT_EQ(marker->state, UNIT_AWAITING_SETUP);
  // Counting: tallies made from nothing when there are none, else the type's tally grows.
  UnitRecord* tank = CreateAddedUnit(FORCE_BLUE, kTank, 1, 2, 4, nullptr);
  ASSERT_NE(tank, nullptr);
  EXPECT_EQ(tank->elements, 4);
  g_isHost = 1;
  g_settingsSerial = 9;
  CountAddedUnit(tank);
  EXPECT_EQ(g_settingsSerial, 10);
  EXPECT_EQ(Tally(kTank, FORCE_BLUE), 4);
  CountAddedUnit(tank);
  EXPECT_EQ(Tally(kTank, FORCE_BLUE), 8);
}

// Every way a unit joins a force once set-up has ended counts it as the force's own units count:
// its elements in its type's start tally and its value in the force's start value, so that the
// report's start counts, start value and casualty percentage agree. A type change moves both.
TEST_F(UmpireUnits, EveryUnitThatJoinsAfterSetUpCountsItsElementsAndItsValue) {
  constexpr int kTankValue = 60, kApcValue = 25;
  const int tankValue = g_unitTypes[kTank - 1000].valuePerElement;
  const int apcValue = g_unitTypes[kApc - 1000].valuePerElement;
  g_unitTypes[kTank - 1000].valuePerElement = kTankValue;
  g_unitTypes[kApc - 1000].valuePerElement = kApcValue;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("korvan_joins_" + std::to_string(::getpid()) + ".xls");
  struct Way {
    const char* name;
    // Makes the new unit of Blue (or changes one); the type whose tally grows and by how much.
    std::function<void()> join;
    int typeId, elements, value;
  };
  const Way ways[] = {
      {"Add Unit",
       [] { CountAddedUnit(CreateAddedUnit(FORCE_BLUE, kTank, 1, 2, 3, nullptr)); },
       kTank, 3, 3 * kTankValue},
      {"a duplicate",
       [] {
         UnitRecord* source = CreateAddedUnit(FORCE_BLUE, kTank, 1, 2, 3, nullptr);
         Select(source);
         EXPECT_EQ(DuplicateSelectedUnits(FORCE_BLUE, 0), 1);
       },
       kTank, 3, 3 * kTankValue},
      {"an order-of-battle import",
       [&path] {
         std::ofstream(path, std::ios::binary)
             << "5021\t;first\rBlue\t;second\r;Code\r1007\t3\t500\t500\tN\t\t0\t0\t\rend\t;last\r";
         FileHandle file = pf::OpenGameFile(pf::GamePath(path.string()), pf::kFileRead,
                                            pf::FileCreation::kExisting);
         ASSERT_NE(file, nullptr);
         EXPECT_EQ(ReadOobMagic(file), 1);
         int force = 0;
         std::string error;
         EXPECT_EQ(ImportOobFile(file, 0, 1, &force, &error), 0) << error;
         pf::CloseGameFile(file);
       },
       kTank, 3, 3 * kTankValue},
      {"a type change (3 APCs become tanks)",
       [] {
         UnitRecord* apc = CreateAddedUnit(FORCE_BLUE, kApc, 1, 2, 3, nullptr);
         AddTally(kApc, FORCE_BLUE, 3);
         g_forces[FORCE_BLUE].forceValue += 3 * kApcValue;
         ApplyUnitTypeChange(apc, kTank);
         EXPECT_EQ(Tally(kApc, FORCE_BLUE), 0) << "the APCs' tally";
       },
       // The APCs counted at their value before; the tanks count at theirs.
       kTank, 3, 3 * kTankValue},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    while (UnitRecord* u = g_forces[FORCE_BLUE].units) FreeUnit(u);
    while (g_unitTallies != nullptr) {
      UnitTally* next = g_unitTallies->next;
      delete g_unitTallies;
      g_unitTallies = next;
    }
    AddTally(kTank, FORCE_BLUE, 4);  // the force's own tanks
    g_forces[FORCE_BLUE].forceValue = 4 * kTankValue;
    g_selectionCount = 0;
    g_turn = 5;
    w.join();
    EXPECT_EQ(Tally(w.typeId, FORCE_BLUE), 4 + w.elements) << "START";
    EXPECT_EQ(g_forces[FORCE_BLUE].forceValue, 4 * kTankValue + w.value)
        << "Force Lethality Value, Start";
  }
  std::filesystem::remove(path);
  g_unitTypes[kTank - 1000].valuePerElement = std::int16_t(tankValue);
  g_unitTypes[kApc - 1000].valuePerElement = std::int16_t(apcValue);
}

TEST_F(UmpireUnits, AddUnitWindowPlacesTheSelectedTypeWithItsQuantity) {
  const AddUnitOnAMap map;
  ASSERT_NE(g_terrainGrid, nullptr);
  const pf::Point o = At(g_prefs.dataBaseWindowPos);
  UnitRecord* made = nullptr;
  g_kindFilters[10] = 1;  // "Tanks" only: no registration row, a tank in the first row
  ClickAt(o, 290, 83);    // the quantity: its 1 is replaced by what is typed
  script().TypeText("3");
  ClickAt(o, 291, 151 - 28);  // facing: the top
  ClickAt(o, 293, 202);       // "Add Unit"
  PickThePointAndClose();
  AddUnitWindow(1, FORCE_BLUE, 1, 0, nullptr, &made);
  g_kindFilters[10] = 0;
  EXPECT_TRUE(script().ScriptExhausted());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 1);
  EXPECT_EQ(g_forces[FORCE_BLUE].units, made);
  EXPECT_GT(made->typeId, 1000);
  EXPECT_NE(made->classFlags & CLASS_TANK, 0);
  EXPECT_EQ(made->elements, 3);
  EXPECT_EQ(made->facing, 0);
  EXPECT_EQ(made->position.h, 300);
  EXPECT_EQ(made->position.v, 200);
}

// A quantity outside 1..15 is written back as 1 or 15 and the field loses the focus: a further
// digit goes nowhere, and the field is drawn without the focus. A field the player empties reads
// 0 and is refilled with 1 in the same way.
TEST_F(UmpireUnits, AQuantityOutsideOneToFifteenIsReplacedAndTheFieldLosesTheFocus) {
  const struct {
    const char* what;
    std::vector<int> keys;  // after the click on the field, which selects its text
    const char* typed;
    const char* field;
    int elements;
  } cases[] = {
      {"99, then 7", {}, "997", "15", 15},
      {"emptied, then 3", {pf::kVkEnd, pf::kVkBack}, "3", "1", 1},
  };
  for (const auto& c : cases) {
    const AddUnitOnAMap map;
    ASSERT_NE(g_terrainGrid, nullptr);
    const pf::Point o = At(g_prefs.dataBaseWindowPos);
    UnitRecord* made = nullptr;
    g_kindFilters[10] = 1;  // "Tanks" only
    std::string field = "-";
    bool focused = true;
    pf::ColorRef inside = 0;
    ClickAt(o, 290, 83);  // the quantity
    for (int key : c.keys) script().PressKey(key);
    script().TypeText(c.typed);
    // A look once the window has had its turn to draw what changed, then Add Unit.
    script().Call([&] {
      script().Call([&] {
        PortRecord* d = FrontDialog();
        ASSERT_NE(d, nullptr);
        DialogItem* quantity = FindDialogItem(d, 246);
        ASSERT_NE(quantity, nullptr);
        field = quantity->text;
        focused = d->focusedEditItem != nullptr;
        inside =
            pf::GetPixelAt(*d->dc, quantity->rect.left + 2, quantity->rect.top + 2) & 0xFFFFFF;
        ClickAt(o, 293, 202);  // "Add Unit"
        PickThePointAndClose();
      });
    });
    AddUnitWindow(1, FORCE_BLUE, 1, 0, nullptr, &made);
    g_kindFilters[10] = 0;
    EXPECT_TRUE(script().ScriptExhausted()) << c.what;
    EXPECT_EQ(field, c.field) << c.what;
    EXPECT_FALSE(focused) << c.what;
    EXPECT_EQ(inside, g_tan & 0xFFFFFF) << c.what << ": drawn as a field without the focus";
    ASSERT_NE(made, nullptr) << c.what;
    EXPECT_EQ(made->elements, c.elements) << c.what;
  }
}

// A type whose units have one element is added with one, whatever quantity is typed: the
// logistics package as an aircraft. The umpire meets the window's refusal with its sound, the
// field reads 1 again, and the unit placed has one element.
TEST_F(UmpireUnits, AOneElementTypeIsRefusedAQuantityAndAddedWithOneElement) {
  const struct {
    const char* row;  // a part of the text of its row in the list
    int kindBox;      // the "List Only:" box set, -1 none
    std::uint16_t nations;
    int typeId;
    bool packageWindow;  // the package's own window opens once it is placed
  } cases[] = {
      {"+ Logistics Package", -1, 0 /* no nation: the four pseudo-types alone */, 1491, true},
      {"A-10C", 1 /* "Aircraft" */, 0x0008 /* "US" */, 1019, false},
  };
  const std::uint16_t nations = g_listFilterPrefs.nationFilter;
  for (const auto& c : cases) {
    const AddUnitOnAMap map;
    ASSERT_NE(g_terrainGrid, nullptr);
    const pf::Point o = At(g_prefs.dataBaseWindowPos);
    g_listFilterPrefs.nationFilter = c.nations;
    if (c.kindBox >= 0) g_kindFilters[c.kindBox] = 1;
    const int refusals = Sounds("13071");
    std::string shown = "(no alert)";
    std::string field = "-";
    script().Call([&] {
      PortRecord* d = FrontDialog();
      ASSERT_NE(d, nullptr);
      ScrollingList* list = FindDialogItem(d, kRecordListItem)->list;
      ASSERT_NE(list, nullptr);
      int row = -1;
      char text[256];
      for (int r = 0; r < ListRowCount(list) && row < 0; ++r) {
        GetListRowText(text, nullptr, r, list);
        if (std::strstr(text, c.row) != nullptr) row = r;
      }
      ASSERT_GE(row, list->firstVisible) << c.row << ": not in the list";
      ASSERT_LT(row, list->firstVisible + ListRowsPerPage(list)) << c.row;
      const int y = list->rect.top + (row - list->firstVisible) * list->rowHeight +
                    list->rowHeight / 2;
      ClickAt(o, list->rect.left + 40, y);
      ClickAt(o, 290, 83);  // the quantity
      script().TypeText("3");
      ClickAt(o, 293, 202);  // "Add Unit"
      script().Wait(50);
      script().Call([&] { shown = FrontAlertText(); });
      script().PressKey(pf::kVkReturn);  // OK on the alert
      script().Wait(50);
      const pf::Point p = pf::ClientToScreen(g_mainWindow->window, {300, 200});
      script().Click(p.x, p.y);
      script().Wait(50);
      if (c.packageWindow) {
        script().PressKey(pf::kVkEscape);  // the package's window
        script().Wait(50);
      }
      script().Call([&] {
        PortRecord* window = FrontDialog();
        ASSERT_NE(window, nullptr);
        field = FindDialogItem(window, 246)->text;
      });
      script().PressKey(pf::kVkEscape);  // closes the window
    });
    UnitRecord* made = nullptr;
    AddUnitWindow(1, FORCE_BLUE, 1, 0, nullptr, &made);
    g_listFilterPrefs.nationFilter = nations;
    if (c.kindBox >= 0) g_kindFilters[c.kindBox] = 0;
    EXPECT_TRUE(script().ScriptExhausted()) << c.row;
    EXPECT_EQ(shown,
              "This item can not have a quantity greater than one.  Quantity to add will be "
              "changed to one.")
        << c.row;
    EXPECT_EQ(Sounds("13071"), refusals + 1) << c.row;
    EXPECT_EQ(field, "1") << c.row;
    ASSERT_NE(made, nullptr) << c.row;
    EXPECT_EQ(made->typeId, c.typeId) << c.row;
    EXPECT_EQ(made->elements, 1) << c.row;
  }
}

// A double click on a row not yet selected adds a unit of that row, as the window's prompt says:
// the first click selects the row and the second one still counts as the double click's.
TEST_F(UmpireUnits, AddUnitWindowAddsOnADoubleClickOnAnUnselectedRow) {
  const AddUnitOnAMap map;
  ASSERT_NE(g_terrainGrid, nullptr);
  const pf::Point o = At(g_prefs.dataBaseWindowPos);
  UnitRecord* made = nullptr;
  g_kindFilters[10] = 1;  // "Tanks" only: the first row is selected, the second is not
  script().Call([this, o] {
    PortRecord* d = FrontDialog();
    ASSERT_NE(d, nullptr);
    const ScrollingList* list = FindDialogItem(d, kRecordListItem)->list;
    ASSERT_NE(list, nullptr);
    ASSERT_GT(ListRowCount(list), 1);
    const int y = list->rect.top + list->rowHeight + list->rowHeight / 2;
    ClickAt(o, list->rect.left + 40, y);
    ClickAt(o, list->rect.left + 40, y);
    PickThePointAndClose();
  });
  AddUnitWindow(1, FORCE_BLUE, 1, 0, nullptr, &made);
  g_kindFilters[10] = 0;
  EXPECT_TRUE(script().ScriptExhausted());
  ASSERT_NE(made, nullptr) << "the double click added nothing";
  EXPECT_NE(made->classFlags & CLASS_TANK, 0);
  EXPECT_EQ(made->position.h, 300);
}

// While the umpire picks the new unit's point, the unit waits at no place on the map: nothing
// of it is drawn (it would stand at the map's top-left corner).
TEST_F(UmpireUnits, TheUnitBeingAddedIsNotDrawnWhileItsPointIsPicked) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  int drawable = -1;
  ClickAt(At(g_prefs.dataBaseWindowPos), 293, 202);  // "Add Unit": row 0, the marker
  script().Wait(50);
  script().Call([&] {
    drawable = 0;
    for (const UnitRecord* u = g_forces[FORCE_BLUE].units; u != nullptr; u = u->next) {
      const bool placedState = u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION;
      drawable += placedState && (u->flags2 & FLAGS2_VISIBLE) != 0;
    }
  });
  script().PressKey(pf::kVkEscape);  // no point picked
  script().Wait(50);
  script().PressKey(pf::kVkEscape);  // closes the window
  UnitRecord* made = nullptr;
  AddUnitWindow(1, FORCE_BLUE, 1, 0, nullptr, &made);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(drawable, 0);
}

TEST_F(UmpireUnits, AddUnitWindowLeavesNoUnitWhenThePlacementIsCancelled) {
  g_prefs.dataBaseWindowPos = PackedPoint{20, 20};
  UnitRecord* made = reinterpret_cast<UnitRecord*>(1);
  ShotFront("add-unit.png");
  ClickAt(At(g_prefs.dataBaseWindowPos), 293, 202);  // "Add Unit": row 0, the marker
  script().Wait(50);
  script().PressKey(pf::kVkEscape);  // no point picked
  script().Wait(50);
  script().PressKey(pf::kVkEscape);  // closes the window
  AddUnitWindow(1, FORCE_BLUE, 1, 0, nullptr, &made);
  EXPECT_TRUE(script().ScriptExhausted());
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(CountUnits(FORCE_BLUE), 0);
}

}  // namespace
