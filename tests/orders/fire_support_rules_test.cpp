// The rules of the support windows without a window: restricted areas and their message, the
// list rows of batteries and flights, the buttons a battery gets, the code of a new mission, the
// cells' cycles and pop-up greying, TRPs, range checks, shifts and overlapping markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/artillery_missions.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/salvo_effects.h"
#include "combat/salvo_words.h"
#include "gamedata/artillery_weapon_data.h"
#include "gamedata/battery_tube.h"
#include "gamedata/game_fixture.h"
#include "gamedata/map_scale.h"
#include "gamedata/saved_games.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/utm_text.h"
#include "orders/air_sortie_rows.h"
#include "orders/artillery_status_row.h"
#include "orders/fire_missions.h"
#include "orders/ordering_force.h"
#include "orders/restricted_area_message.h"
#include "orders/restricted_areas.h"
#include "orders/support_marker_hits.h"
#include "orders/support_rules.h"
#include "orders/target_plotting.h"
#include "reports/report_builders.h"
#include "setup/seat.h"
#include "setup/umpire_ai.h"
#include "toolbox/texts.h"
#include "tools/combatrun/combat_harness.h"
#include "tests/orders/salvos_shown.h"

namespace {

class AlertRecorder : public CombatPresenter {
 public:
  std::vector<std::string> alerts;
  std::vector<int> sounds;
  void ShowAlert(int, int, int, int, int soundId, int base, int offset, const char* text) override {
    char shown[kMaxTextLength + 1];
    AlertText(shown, base, offset, text);
    alerts.push_back(shown);
    sounds.push_back(soundId);
  }
};

PackedPoint At(int h, int v) {
  return PackedPoint{std::int16_t(v), std::int16_t(h)};
}

class FireSupportRules : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    io_ = std::make_unique<combat_harness::ScopedCombatIo>(&presenter_, &host_);
    SetMapScale(10, 10);
    g_orderingForce = FORCE_BLUE;
    g_gameClock = 600;
    g_umpireSeat = 0;
    g_umpireUsingAI = 0;
  }
  void TearDown() override {
    while (g_restrictedAreas != nullptr) {
      RestrictedArea* next = g_restrictedAreas->next;
      delete g_restrictedAreas;
      g_restrictedAreas = next;
    }
    while (g_trps != nullptr) FreeTrpRecord(g_trps);
    for (ForceRecord& f : g_forces) {
      while (f.airSorties != nullptr) {
        AirSortieRecord* next = f.airSorties->next;
        delete f.airSorties;
        f.airSorties = next;
      }
    }
    g_orderingForce = 0;
    io_.reset();
    GameFixture::TearDown();
  }

  static RestrictedArea* AddArea(int h, int v, int radiusMetres, std::uint16_t flags,
                                 int value = 0) {
    auto* a = new RestrictedArea{};
    a->centre = At(h, v);
    a->radius = std::int16_t(radiusMetres);
    a->flags = flags;
    a->value = std::int16_t(value);
    RestrictedArea** link = &g_restrictedAreas;
    while (*link != nullptr) link = &(*link)->next;
    *link = a;
    return a;
  }
  // An off-map battery of the 155 mm howitzer's data with the rounds given.
  static ArtilleryRecord* Battery(int force, int he, int icm, int smoke, UnitRecord* unit = nullptr) {
    auto* r = new ArtilleryRecord{};
    r->weaponKey = 1002;
    LoadArtilleryWeaponData(r, nullptr);
    r->force = std::uint8_t(force);
    r->heRounds = std::int16_t(he);
    r->icmRounds = std::int16_t(icm);
    r->smokeRounds = std::int16_t(smoke);
    r->unit = unit;
    ArtilleryRecord** link = &g_forces[force].artillery;
    while (*link != nullptr) link = &(*link)->next;
    *link = r;
    return r;
  }
  static AirSortieRecord* Sortie(int force, int alert, int nearMin, int farMin) {
    auto* s = new AirSortieRecord{};
    s->force = std::uint8_t(force);
    s->aircraftType = 1019;
    s->alertState = std::int16_t(alert);
    s->airAlertMinutes = std::int16_t(nearMin);
    s->groundAlertMinutes = std::int16_t(farMin);
    s->restrictedAreaCode = ARTY_AERIAL_BOMB;
    AirSortieRecord** link = &g_forces[force].airSorties;
    while (*link != nullptr) link = &(*link)->next;
    *link = s;
    return s;
  }
  static void Activate(ArtilleryRecord* r, int code, PackedPoint target) {
    r->active = 1;
    r->missionCode = std::int16_t(code);
    r->target = target;
    r->markerRect = SupportMarkerRect(target);
  }

  // Calls `body` with a unit of two elements of every indirect-fire type of the catalogue,
  // placed at (100, 500), and its battery; the number of types walked.
  static int ForEveryBattery(const std::function<void(UnitRecord*, ArtilleryRecord*)>& body) {
    int types = 0;
    for (int type = 1001; type <= 1000 + g_unitTypeCount; ++type) {
      if ((g_unitTypes[type - 1000].classFlags & CLASS_INDIRECT_FIRE) == 0) continue;
      SCOPED_TRACE(type);
      ++types;
      UnitRecord* u = Place(FORCE_BLUE, type, 2, 100, 500);
      ArtilleryRecord* r = u != nullptr ? u->artilleryRecord : nullptr;
      EXPECT_NE(r, nullptr);
      if (r != nullptr) body(u, r);
    }
    return types;
  }

  // The N of the battery's "Salvos x N", as its status row shows it.
  static std::string SalvosInRow(const ArtilleryRecord* r) {
    char row[256] = {};
    FormatArtilleryStatusRow(0, r, row);
    const std::string text = row;
    const size_t at = text.find("Salvos x ");
    return at == std::string::npos ? std::string("?") : text.substr(at + 9);
  }
  // The unit's "Ammo:" line of the Support Report.
  static std::string AmmoReported(const UnitRecord* u) {
    ReportLines lines;
    if (BuildSupportReport(u->force, &lines) != 0) return "no report";
    for (const ReportLine& line : lines)
      if (line.record == u && line.text.rfind("   Ammo: ", 0) == 0) return line.text;
    return "no line";
  }

  AlertRecorder presenter_;
  combat_harness::ScriptedHost host_;
  std::unique_ptr<combat_harness::ScopedCombatIo> io_;
};

TEST_F(FireSupportRules, RestrictedAreasByRadiusSideAndKindOfFire) {
  // Centre (1000, 1000), 300 m = 30 map units; binds forces, forbids HE and airstrikes.
  AddArea(1000, 1000, 300, 0x40 | 0x20 | 0x01);
  struct Case {
    int force, code, h, v, allowed;
    const char* what;
  } cases[] = {
      {FORCE_BLUE, ARTY_HE, 1030, 1000, 0, "exactly at the radius is inside"},
      {FORCE_BLUE, ARTY_HE, 1031, 1000, 1, "one unit beyond"},
      {FORCE_BLUE, ARTY_HE + 10, 1000, 1000, 0, "adjusting HE"},
      {FORCE_BLUE, ARTY_ICM, 1000, 1000, 1, "ICM not barred"},
      {FORCE_BLUE, ARTY_SMOKE + 10, 1000, 1000, 1, "smoke not barred"},
      {FORCE_BLUE, ARTY_AERIAL_BOMB, 1000, 1000, 0, "airstrike"},
      {FORCE_RED, ARTY_HE, 1000, 1000, 0, "any force"},
      {0, ARTY_HE, 1000, 1000, 1, "force 0 needs 0x80"},
      {FORCE_BLUE, 0, 1000, 1000, 0, "code 0: any artillery bit"},
      {FORCE_BLUE, 5, 1000, 1000, 0, "code 5: any artillery bit"},
      {FORCE_BLUE, 9, 1000, 1000, 0, "code 9: any artillery bit"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckRestrictedArea(c.force, c.code, At(c.h, c.v), 0), c.allowed) << c.what;
  }
  EXPECT_TRUE(presenter_.alerts.empty()) << "show 0: no message";
  // Force 0: only an area with 0x80 counts.
  g_restrictedAreas->flags = 0x80 | 0x08;
  EXPECT_EQ(CheckRestrictedArea(0, ARTY_SMOKE, At(1000, 1000), 0), 0);
  EXPECT_EQ(CheckRestrictedArea(FORCE_BLUE, ARTY_SMOKE, At(1000, 1000), 0), 1);
  // A code without a bit of its own against an area without any artillery bit.
  g_restrictedAreas->flags = 0x40 | 0x01;
  EXPECT_EQ(CheckRestrictedArea(FORCE_BLUE, 4, At(1000, 1000), 0), 1);
  // No areas: allowed at once.
  delete g_restrictedAreas;
  g_restrictedAreas = nullptr;
  EXPECT_EQ(CheckRestrictedArea(FORCE_BLUE, ARTY_HE, At(1000, 1000), 1), 1);
}

TEST_F(FireSupportRules, TheFirstForbiddingAreaSpeaksInEitherWording) {
  g_mapInnerRect = ShortRect{0, 0, 1500, 2000};
  AddArea(1000, 1000, 500, 0x40 | 0x10);         // ICM only: HE passes it
  AddArea(1000, 1000, 300, 0x40 | 0x3F);         // everything
  AddArea(1000, 1000, 300, 0x40 | 0x20, 1);      // the whole area: never reached
  EXPECT_EQ(CheckRestrictedArea(FORCE_BLUE, ARTY_HE, At(1010, 1000), 1), 0);
  ASSERT_EQ(presenter_.alerts.size(), 1u);
  char utm[16] = {};
  FormatUtmText(utm, 1000, 1000);
  EXPECT_EQ(presenter_.alerts[0],
            std::string("By order of higher headquarters, the following actions are not allowed "
                        "within 300 meters of UTM") +
                utm +
                ": airstrike, artillery HE fires, artillery ICM fires, artillery smoke fires, "
                "artillery laid mines, hand laid mines, ");
  EXPECT_EQ(presenter_.sounds[0], 13071);
  RestrictedArea whole{};
  whole.value = 1;
  whole.flags = 0x80 | 0x08 | 0x01;
  EXPECT_EQ(RestrictedAreaMessage(whole),
            "By order of higher headquarters, the following actions are not allowed in this "
            "area: airstrike, artillery smoke fires, ");
}

TEST_F(FireSupportRules, ArtilleryRows) {
  UnitRecord* gun = Place(FORCE_BLUE, 1001, 4, 500, 500);
  ASSERT_NE(gun, nullptr);
  gun->weaponSlots[0] = 1159 - 1000;  // a tube first: the salvos come out of its rounds
  struct Case {
    const char* what;
    std::function<void(ArtilleryRecord*, UnitRecord*)> set;
    bool onMap;
    std::string status;
    std::uint32_t colour;
  };
  const std::string offRounds = "ICM x 6, HE x 20, Smoke x 4";
  // A reloading battery's wait ends in its own period, and the row's period follows it.
  const Case cases[] = {
      {"idle", [](ArtilleryRecord*, UnitRecord*) {}, false, "       Idle. " + offRounds, 0},
      {"reloading minutes",
       [](ArtilleryRecord* r, UnitRecord*) { r->planLockUntil = 600 + 130; }, false,
       "       Reloading. Up in 2 min.. " + offRounds, 0},
      {"reloading seconds",
       [](ArtilleryRecord* r, UnitRecord*) { r->planLockUntil = 600 + 45; }, false,
       "       Reloading. Up in 45 sec.. " + offRounds, 0},
      {"firing",
       [](ArtilleryRecord* r, UnitRecord*) {
         r->active = 1;
         r->missionCode = ARTY_HE;
         r->adjustLevel = 3;
         r->nextSalvoTime = 600 + 150;
       },
       false, "       Firing [3] [2 min]. " + offRounds, 0xFF0000},
      {"adjusting, exactly one minute",
       [](ArtilleryRecord* r, UnitRecord*) {
         r->active = 1;
         r->missionCode = ARTY_ICM + 10;
         r->nextSalvoTime = 600 + 60;
       },
       false, "       Adjusting [0] [60 sec]. " + offRounds, 0x008000},
      {"adjusting, seconds",
       [](ArtilleryRecord* r, UnitRecord*) {
         r->active = 1;
         r->missionCode = ARTY_HE + 10;
         r->nextSalvoTime = 600 + 59;
       },
       false, "       Adjusting [0] [59 sec]. " + offRounds, 0x008000},
      {"umpire's change",
       [](ArtilleryRecord* r, UnitRecord*) { r->umpireMark = 1; }, false,
       "+       Idle. " + offRounds, 0},
      {"on map: salvos by ammunition, elements and rounds per tube",
       [](ArtilleryRecord*, UnitRecord* u) { u->ammunition[0] = 4 * 3 * 5; }, true,
       "       Idle. Salvos x 5", 0},
      {"on map without elements: no salvos",
       [](ArtilleryRecord*, UnitRecord* u) {
         u->ammunition[0] = 40;
         u->elements = 0;
       },
       true, "       Idle. Salvos x 0", 0},
      {"on map without rounds per tube: no salvos",
       [](ArtilleryRecord* r, UnitRecord* u) {
         u->ammunition[0] = 40;
         r->weaponData[10 - 3] = 0;
       },
       true, "       Idle. Salvos x 0", 0},
      {"carried",
       [](ArtilleryRecord*, UnitRecord* u) {
         u->state = UNIT_OFF_MAP;
         u->carryState = CARRY_CARRIED;
         u->ammunition[0] = 0;
       },
       true, "       Unavailable - is being transported. Salvos x 0", 0x808080},
  };
  for (const Case& c : cases) {
    gun->state = UNIT_ON_MAP;
    gun->elements = 4;
    gun->carryState = 0;
    ArtilleryRecord* r = Battery(FORCE_BLUE, 20, 6, 4, c.onMap ? gun : nullptr);
    c.set(r, gun);
    char text[256] = {};
    FormatArtilleryStatusRow(1, r, text);
    EXPECT_EQ(std::string(text), c.status) << c.what;
    EXPECT_EQ(ArtilleryRowColor(*r), c.colour) << c.what;
    g_forces[FORCE_BLUE].artillery = r->next;
    delete r;
  }
  // The name rows: numbered with a leading zero below 10, on or off map.
  ArtilleryRecord* off = Battery(FORCE_BLUE, 1, 0, 0);
  EXPECT_EQ(FormatArtilleryNameRow(3, *off),
            "03. " + LoadTextString(4000 + off->batteryNameIndex) + " (off map)");
  ArtilleryRecord* on = Battery(FORCE_BLUE, 1, 0, 0, gun);
  EXPECT_EQ(FormatArtilleryNameRow(12, *on),
            "12. " + LoadTextString(1000 + gun->nameIndex) + " (on map)");
  // Network games add the PIN.
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  off->pin = 7;
  char text[256] = {};
  FormatArtilleryStatusRow(1, off, text);
  EXPECT_EQ(std::string(text), "       Idle. ICM x 0, HE x 1, Smoke x 0, PIN 7");
  g_gameMode = 0;
}

TEST_F(FireSupportRules, NumberingSkipsOtherPinsOutsideTheUmpireSeat) {
  ArtilleryRecord* a = Battery(FORCE_BLUE, 1, 0, 0);
  ArtilleryRecord* b = Battery(FORCE_BLUE, 1, 0, 0);
  ArtilleryRecord* c = Battery(FORCE_BLUE, 1, 0, 0);
  a->pin = 3;
  b->pin = 4;
  c->pin = 3;
  g_ownPin = 3;
  EXPECT_EQ(NumberArtilleryRecords(FORCE_BLUE), 3) << "outside network games all count";
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  EXPECT_EQ(NumberArtilleryRecords(FORCE_BLUE), 2);
  EXPECT_EQ(a->number, 1);
  EXPECT_EQ(b->number, 0);
  EXPECT_EQ(c->number, 2);
  EXPECT_EQ(FindListedArtillery(FORCE_BLUE, 2), c);
  EXPECT_EQ(FindListedArtillery(FORCE_BLUE, 3), nullptr);
  g_umpireSeat = 1;
  EXPECT_EQ(NumberArtilleryRecords(FORCE_BLUE), 3);
  g_umpireSeat = 0;
  AirSortieRecord* s1 = Sortie(FORCE_BLUE, 1, 4, 10);
  AirSortieRecord* s2 = Sortie(FORCE_BLUE, 1, 4, 10);
  s1->pin = 4;
  s2->pin = 3;
  EXPECT_EQ(NumberAirSorties(FORCE_BLUE), 1);
  EXPECT_EQ(FindAirSortie(FORCE_BLUE, 1), s2);
  EXPECT_EQ(FindAirSortie(FORCE_BLUE, 2), nullptr);
  g_gameMode = 0;
}

TEST_F(FireSupportRules, ButtonsPerRecord) {
  UnitRecord* gun = Place(FORCE_BLUE, 1001, 4);
  ArtilleryRecord* r = Battery(FORCE_BLUE, 10, 0, 0);
  struct Expect {
    bool mark, cease, shift, toTrp, reg;
  };
  auto check = [&](const char* what, const Expect& e) {
    const ArtilleryButtons b = ArtilleryButtonStates(r);
    EXPECT_EQ(b.markTarget, e.mark) << what;
    EXPECT_EQ(b.ceaseFire, e.cease) << what;
    EXPECT_EQ(b.shiftFire, e.shift) << what;
    EXPECT_EQ(b.shiftToTrp, e.toTrp) << what;
    EXPECT_EQ(b.registerTrp, e.reg) << what;
  };
  check("idle and ready", {true, false, false, true, false});
  r->planLockUntil = 700;
  check("reloading", {false, false, false, false, false});
  r->planLockUntil = 0;
  Activate(r, ARTY_HE, At(100, 100));
  r->adjustLevel = 2;
  check("active, level 2", {false, true, true, true, false});
  r->adjustLevel = 3;
  check("active, level 3", {false, true, true, true, true});
  r->unit = gun;
  gun->state = UNIT_OFF_MAP;
  check("unit off the map", {false, false, false, false, false});
  gun->state = UNIT_ON_MAP;
  g_gameMode = MODE_NETWORK | MODE_TEAMS_NETWORK;
  g_ownPin = 2;
  r->pin = 5;
  check("another PIN", {false, false, false, false, false});
  g_umpireSeat = 1;
  check("another PIN at the umpire seat", {false, true, true, true, true});
  g_gameMode = 0;
  EXPECT_FALSE(ArtilleryButtonStates(nullptr).shiftToTrp) << "no selection";
}

TEST_F(FireSupportRules, NewMissionCodeByRoundsHeld) {
  struct Case {
    int he, icm, smoke, adjusts, code;
  } cases[] = {{5, 5, 5, 0, ARTY_HE},  {0, 5, 5, 0, ARTY_ICM},      {0, 0, 5, 0, ARTY_SMOKE},
               {0, 0, 0, 0, 0},        {5, 0, 0, 1, ARTY_HE + 10},  {0, 3, 0, 1, ARTY_ICM + 10},
               {0, 0, 1, 1, ARTY_SMOKE + 10}, {0, 0, 0, 1, 0}};
  for (const Case& c : cases) {
    ArtilleryRecord r{};
    r.heRounds = std::int16_t(c.he);
    r.icmRounds = std::int16_t(c.icm);
    r.smokeRounds = std::int16_t(c.smoke);
    r.adjusts = std::int16_t(c.adjusts);
    EXPECT_EQ(NewArtilleryMissionCode(r), c.code) << c.he << c.icm << c.smoke << c.adjusts;
  }
}

TEST_F(FireSupportRules, CellCyclesAndChoices) {
  ArtilleryRecord* r = Battery(FORCE_BLUE, 5, 5, 5);
  EXPECT_EQ(ApplyArtilleryChoice(r, ARTILLERY_CELL_SALVOS, 0), 0) << "no mission: refused";
  Activate(r, ARTY_HE, At(100, 100));
  EXPECT_EQ(ArtilleryCellText(*r, ARTILLERY_CELL_EFFECT), "FFE");
  // Salvos: 5 gives unlimited ("?"), then 0.
  r->salvosLeft = 5;
  ApplyArtilleryChoice(r, ARTILLERY_CELL_SALVOS, 0);
  EXPECT_EQ(ArtilleryCellText(*r, ARTILLERY_CELL_SALVOS), "?");
  ApplyArtilleryChoice(r, ARTILLERY_CELL_SALVOS, 0);
  EXPECT_EQ(r->salvosLeft, 0);
  ApplyArtilleryChoice(r, ARTILLERY_CELL_SALVOS, 0);
  EXPECT_EQ(r->salvosLeft, 1);
  ApplyArtilleryChoice(r, ARTILLERY_CELL_SALVOS, 1);
  EXPECT_EQ(r->salvosLeft, SALVOS_UNLIMITED);
  ApplyArtilleryChoice(r, ARTILLERY_CELL_SALVOS, 5);
  EXPECT_EQ(r->salvosLeft, 3);
  // Effect toggles, keeping the ammunition.
  ApplyArtilleryChoice(r, ARTILLERY_CELL_EFFECT, 0);
  EXPECT_EQ(r->missionCode, ARTY_HE + 10);
  EXPECT_EQ(ArtilleryCellText(*r, ARTILLERY_CELL_EFFECT), "Adjust");
  ApplyArtilleryChoice(r, ARTILLERY_CELL_EFFECT, 2);
  EXPECT_EQ(r->missionCode, ARTY_HE);
  ApplyArtilleryChoice(r, ARTILLERY_CELL_EFFECT, 1);
  EXPECT_EQ(r->missionCode, ARTY_HE + 10);
  // Ammunition by rounds held, the effect kept.
  struct Cycle {
    int he, icm, smoke, from, to;
  } cycles[] = {
      {5, 5, 5, ARTY_HE, ARTY_ICM},    {5, 0, 5, ARTY_HE, ARTY_SMOKE}, {5, 0, 0, ARTY_HE, ARTY_HE},
      {5, 5, 5, ARTY_SMOKE, ARTY_HE},  {0, 5, 5, ARTY_SMOKE, ARTY_ICM},
      {5, 5, 5, ARTY_ICM, ARTY_SMOKE}, {5, 5, 0, ARTY_ICM, ARTY_HE},
  };
  for (const Cycle& c : cycles) {
    r->heRounds = std::int16_t(c.he);
    r->icmRounds = std::int16_t(c.icm);
    r->smokeRounds = std::int16_t(c.smoke);
    r->missionCode = std::int16_t(c.from + 10);
    ApplyArtilleryChoice(r, ARTILLERY_CELL_AMMO, 0);
    EXPECT_EQ(r->missionCode, c.to + 10) << c.he << c.icm << c.smoke << " from " << c.from;
  }
  // Choosing a kind without rounds changes nothing.
  r->heRounds = 0;
  r->missionCode = ARTY_ICM;
  ApplyArtilleryChoice(r, ARTILLERY_CELL_AMMO, 1);
  EXPECT_EQ(r->missionCode, ARTY_ICM);
  r->smokeRounds = 1;
  ApplyArtilleryChoice(r, ARTILLERY_CELL_AMMO, 3);
  EXPECT_EQ(r->missionCode, ARTY_SMOKE);
  // A weapon that does not adjust refuses the effect cell.
  r->adjusts = 0;
  EXPECT_EQ(ApplyArtilleryChoice(r, ARTILLERY_CELL_EFFECT, 0), 0);
  EXPECT_EQ(r->missionCode, ARTY_SMOKE);
  // The umpire's change mark when the umpire commands the computer's force.
  g_umpireUsingAI = 1;
  g_computerForce = FORCE_BLUE;
  ApplyArtilleryChoice(r, ARTILLERY_CELL_SALVOS, 0);
  EXPECT_EQ(r->umpireMark, 1);
}

TEST_F(FireSupportRules, PopupGreying) {
  ArtilleryRecord* r = Battery(FORCE_BLUE, 0, 5, 5);
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_EFFECT), 0x3) << "no mission";
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_AMMO), 0x7);
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_SALVOS), 0x7F);
  Activate(r, ARTY_ICM, At(100, 100));
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_EFFECT), 0);
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_AMMO), 0x1) << "HE: no rounds";
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_SALVOS), 0);
  r->icmCapable() = 0;
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_AMMO), 0x3) << "ICM: not capable";
  r->adjusts = 0;
  EXPECT_EQ(ArtilleryPopupDisabledBits(r, ARTILLERY_CELL_EFFECT), 0x1) << "Adjust greyed";
  // Find Target Marker greyed without a mission; Find Unit Marker for an off-map battery, and
  // for a unit off the map unless its carrier is on it.
  EXPECT_EQ(FindMarkersDisabledBits(r), 0x2);
  UnitRecord* gun = Place(FORCE_BLUE, 1001, 4);
  UnitRecord* truck = Place(FORCE_BLUE, 1001, 1);
  r->unit = gun;
  r->active = 0;
  EXPECT_EQ(FindMarkersDisabledBits(r), 0x1);
  gun->state = UNIT_OFF_MAP;
  EXPECT_EQ(FindMarkersDisabledBits(r), 0x3);
  gun->carryState = CARRY_CARRIED;
  gun->carrier = truck;
  EXPECT_EQ(FindMarkersDisabledBits(r), 0x1);
}

TEST_F(FireSupportRules, SortieRows) {
  AirSortieRecord* s = Sortie(FORCE_BLUE, AIR_ON_AIR_ALERT, 4, 12);
  const std::string name = LoadTextString(1000 + 1019);
  struct Case {
    const char* what;
    std::function<void()> set;
    std::string row;
  };
  const Case cases[] = {
      {"air alert, near", [] {}, "01. " + name + " on air alert. 4 min to battle area."},
      {"air alert, far", [s] { s->alertState = AIR_ALERT_DELAYED; },
       "01. " + name + " on air alert. 12 min to battle area."},
      {"ground alert", [s] { s->alertState = AIR_ON_GROUND_ALERT; },
       "01. " + name + " on ground alert. 12 min to battle area."},
      {"enroute, minutes",
       [s] {
         s->active = 1;
         s->arrivalTime = 600 + 150;
       },
       "01. " + name + " enroute. 2 min to target."},
      {"enroute, seconds",
       [s] {
         s->active = 1;
         s->arrivalTime = 600 + 59;
       },
       "01. " + name + " enroute. 59 sec to target."},
      {"umpire's change", [s] { s->computerMark = 1; },
       "+01. " + name + " on air alert. 4 min to battle area."},
  };
  for (const Case& c : cases) {
    s->alertState = AIR_ON_AIR_ALERT;
    s->active = 0;
    s->computerMark = 0;
    c.set();
    EXPECT_EQ(FormatSortieStatus(1, s), c.row) << c.what;
  }
  g_gameMode = MODE_NETWORK | MODE_TWO_PLAYER_NETWORK;
  s->pin = 2;
  s->computerMark = 1;
  EXPECT_EQ(FormatSortieStatus(12, s), "+12. " + name + " on air alert. 4 min to battle area. PIN 2");
  EXPECT_EQ(FormatSortieStatus(12, s, 0), "12. " + name + " on air alert. 4 min to battle area.")
      << "the umpire's list: no marks";
  g_gameMode = 0;
}

TEST_F(FireSupportRules, TrpsRegisteredAndFound) {
  ArtilleryRecord* r = Battery(FORCE_BLUE, 5, 0, 0);
  Activate(r, ARTY_HE, At(300, 200));
  r->adjustLevel = 4;
  g_ownPin = 9;
  RegisterTrp(r, FORCE_BLUE);
  ASSERT_NE(g_trps, nullptr);
  EXPECT_EQ(g_trps->accuracy, 4);
  EXPECT_EQ(g_trps->offMap, 1);
  EXPECT_EQ(g_trps->pin, 9);
  EXPECT_EQ(g_trps->force, FORCE_BLUE);
  // A second TRP on the same point: the later wins, and after it is freed the earlier again.
  r->adjustLevel = 2;
  RegisterTrp(r, FORCE_BLUE);
  TrpRecord* later = g_trps->next;
  EXPECT_EQ(TrpAtPoint(At(305, 206), FORCE_BLUE), later);
  EXPECT_EQ(TrpAtPoint(At(308, 200), FORCE_BLUE), nullptr) << "the box ends at h + 8";
  EXPECT_EQ(TrpAtPoint(At(300, 200), FORCE_RED), nullptr);
  EXPECT_EQ(TrpAtPoint(At(300, 200), 0), nullptr);
  EXPECT_EQ(TrpAtPoint(At(300, 200), NO_FORCE), nullptr);
  FreeTrpRecord(later);
  EXPECT_EQ(TrpAtPoint(At(300, 200), FORCE_BLUE), g_trps);
}

// Every indirect-fire type of the catalogue fires its missions with its tube, the area weapon in
// its first slot: a new target is accepted within the tube's reach and at or beyond its minimum
// range (those of its artillery weapon key), refused beyond and below; a shift reaches as far;
// the salvos shown and spent are the tube's rounds. The direct-fire weapon follows in slot 1.
TEST_F(FireSupportRules, EveryOnMapBatteryFiresByItsTube) {
  struct Named {
    int type;
    int minMetres;
    int reachMetres;
    const char* salvos;
  } named[] = {
      {1008, 200, 7200, "20"},    // M1064 Mortar 120mm: 60 rounds a carrier, 3 a salvo
      {1009, 2000, 22000, "15"},  // M109A6 Howitzer 155mm: 45 rounds a gun
      {1007, 80, 5600, "10"},     // Mortar 81mm Team: 30 rounds a team
      {1048, 2000, 18500, "15"},  // 2S3 Howitzer 152mm
      {1010, 2000, 24000, "15"},  // M777 Howitzer 155mm
      {1895, 10000, 32000, "1"},  // MARS II: the M270's rockets, 12 a launcher, 12 a salvo
      {1024, 15000, 70000, "1"},  // M142: 6 a launcher, 6 a salvo
      {1049, 3000, 20000, "1"},   // BM-21: 40 a launcher, 40 a salvo
  };
  const auto unitsOf = [](int metres) { return metres / g_metersPerUnit; };
  for (const Named& n : named) {
    SCOPED_TRACE(n.type);
    UnitRecord* u = Place(FORCE_BLUE, n.type, 2, 100, 500);
    ASSERT_NE(u, nullptr);
    ArtilleryRecord* r = u->artilleryRecord;
    ASSERT_NE(r, nullptr);
    const BatteryTube tube = TubeOfBattery(*r);
    EXPECT_EQ(tube.minRangeSq, unitsOf(n.minMetres) * unitsOf(n.minMetres));
    EXPECT_EQ(tube.reachSq, double(unitsOf(n.reachMetres)) * unitsOf(n.reachMetres));
    EXPECT_EQ(tube.slot, 0);
    char row[256] = {};
    FormatArtilleryStatusRow(0, r, row);
    EXPECT_EQ(std::string(row), std::string("Idle. Salvos x ") + n.salvos);
    // The support report gives the rounds the salvos come out of.
    ReportLines lines;
    ASSERT_EQ(BuildSupportReport(FORCE_BLUE, &lines), 0);
    std::string ammo;
    for (const ReportLine& line : lines)
      if (line.record == u && line.text.rfind("   Ammo: ", 0) == 0) ammo = line.text;
    EXPECT_EQ(ammo, "   Ammo: " + std::to_string(u->ammunition[0]) + " rounds");
    // A fire-for-effect salvo spends the tube's rounds and no other weapon's.
    std::int32_t before[WEAPON_SLOTS];
    std::copy(u->ammunition, u->ammunition + WEAPON_SLOTS, before);
    ASSERT_EQ(StartPlayerFireMission(ARTY_HE, At(100 + unitsOf(n.reachMetres), 500), r), 1);
    ExpendSalvo(FORCE_BLUE, r);
    EXPECT_EQ(u->ammunition[0], before[0] - RoundsPerTube(*r) * u->elements);
    EXPECT_TRUE(std::equal(before + 1, before + WEAPON_SLOTS, u->ammunition + 1));
    EndArtilleryMission(r);
  }

  const int types = ForEveryBattery([&](UnitRecord* u, ArtilleryRecord* r) {
    // The tube in its first slot reaches as its artillery weapon key's tube does.
    const WeaponRecord& first = g_weapons[std::abs(u->weaponSlots[0])];
    ASSERT_TRUE(u->weaponSlots[0] != 0 && (first.weaponFlags & WEAPON_ARTILLERY_AREA));
    int minMetres = 0;
    std::uint16_t reachWord = 0;
    ASSERT_TRUE(LoadTubeRange(r->weaponKey, &minMetres, &reachWord)) << r->weaponKey;
    const int minSq = unitsOf(minMetres) * unitsOf(minMetres);
    const int reachMetres = reachWord < 100 ? reachWord * 1000 : reachWord;
    const double reachSq = double(unitsOf(reachMetres)) * unitsOf(reachMetres);
    EXPECT_EQ(first.minRangeSq, minSq);
    EXPECT_EQ(first.maxRangeSq, reachSq);
    ASSERT_GT(minSq, 0) << "every tube has a minimum range";
    const int reach = int(std::sqrt(reachSq));
    const int minimum = int(std::ceil(std::sqrt(double(minSq))));
    ASSERT_LT(minimum, reach);
    u->engagementRange = u->weaponEngagementRange;  // as far as the player may set it
    struct Case {
      int d;
      const char* alert;
    } cases[] = {{reach, nullptr},
                 {minimum, nullptr},
                 {(minimum + reach) / 2, nullptr},
                 {reach + 1, "Out of range."},
                 {minimum - 1, "Range to target is below minimum."},
                 {0, "Range to target is below minimum."}};
    for (const Case& c : cases) {
      presenter_.alerts.clear();
      const int started = StartPlayerFireMission(ARTY_HE, At(100 + c.d, 500), r);
      EXPECT_EQ(started, c.alert == nullptr ? 1 : 0) << c.d;
      if (c.alert != nullptr) {
        ASSERT_EQ(presenter_.alerts.size(), 1u) << c.d;
        EXPECT_EQ(presenter_.alerts[0], c.alert) << c.d;
      }
      EndArtilleryMission(r);
    }
    // A shift within its circle reaches the tube's reach, and no further.
    const PackedPoint centre = At(100 + reach - 50, 500);
    EXPECT_EQ(CheckSupportShift(r, centre, g_sqRange1000, At(100 + reach, 500)), 0);
    EXPECT_EQ(CheckSupportShift(r, centre, g_sqRange1000, At(100 + reach + 1, 500)),
              SHIFT_OUT_OF_RANGE);
    EXPECT_EQ(CheckSupportShift(r, At(100 + minimum + 50, 500), g_sqRange1000,
                                At(100 + minimum - 1, 500)),
              SHIFT_BELOW_MINIMUM);
    char row[256] = {};
    FormatArtilleryStatusRow(0, r, row);
    EXPECT_EQ(std::string(row), "Idle. Salvos x " +
                                    std::to_string(u->ammunition[0] / u->elements / RoundsPerTube(*r)));
  });
  EXPECT_GT(types, 0) << "the catalogue's indirect-fire types were walked";
}

// Every indirect-fire type of the catalogue, one player's fire-for-effect mission each, played
// tick by tick: every salvo spends rounds per tube x elements of the tube's rounds, the status
// row's "Salvos x N" counts down by one, and the mission ends when the rounds are gone (the
// launchers' one-salvo missions after their one salvo).
TEST_F(FireSupportRules, EveryBatteryRunsDryAndItsMissionEnds) {
  const int types = ForEveryBattery([&](UnitRecord* u, ArtilleryRecord* r) {
    const int perSalvo = RoundsPerTube(*r) * u->elements;
    const int salvos = u->ammunition[0] / perSalvo;
    ASSERT_GT(salvos, 0);
    ASSERT_EQ(u->ammunition[0] % perSalvo, 0) << "whole salvos";
    const auto salvosShown = [r] {
      char row[256] = {};
      FormatArtilleryStatusRow(0, r, row);
      const std::string text = row;
      const size_t at = text.find("Salvos x ");
      return at == std::string::npos ? std::string("?") : text.substr(at + 9);
    };
    // Halfway between the tube's minimum and its reach.
    const int far = int(std::sqrt(double(u->weaponEngagementRange)));
    const int near = int(std::ceil(std::sqrt(double(TubeOfBattery(*r).minRangeSq))));
    ASSERT_EQ(StartPlayerFireMission(ARTY_HE, At(100 + (near + far) / 2, 500), r), 1);
    int fired = 0;
    for (int tick = 0; tick < 2000 && r->active != 0; ++tick) {
      g_gameClock = std::int16_t(g_gameClock + 5);
      ProcessArtilleryTick(FORCE_BLUE);
      if (r->salvosFired > fired) {
        fired = r->salvosFired;
        EXPECT_EQ(u->ammunition[0], (salvos - fired) * perSalvo) << fired;
        EXPECT_EQ(salvosShown(), std::to_string(salvos - fired)) << fired;
      }
    }
    EXPECT_EQ(r->active, 0) << "the mission ends";
    EXPECT_EQ(fired, salvos);
    EXPECT_EQ(u->ammunition[0], 0);
    EXPECT_EQ(salvosShown(), "0");
    // A later mission of the spent battery, adjusting or firing for effect, is refused as a
    // battery with no rounds at all is: Mark Target does nothing, and nothing is fired.
    EXPECT_EQ(NewArtilleryMissionCode(*r), 0);
    for (const int code : {ARTY_HE + ARTY_ADJUST_OFFSET, int(ARTY_HE)}) {
      g_gameClock = 600;
      r->planLockUntil = 0;
      presenter_.alerts.clear();
      EXPECT_EQ(StartPlayerFireMission(code, At(100 + (near + far) / 2, 500), r), 0) << code;
      EXPECT_TRUE(presenter_.alerts.empty()) << code << ": " << presenter_.alerts[0];
      for (int tick = 0; tick < 100 && r->active != 0; ++tick) {
        g_gameClock = std::int16_t(g_gameClock + 5);
        ProcessArtilleryTick(FORCE_BLUE);
      }
      EXPECT_EQ(r->active, 0) << code;
      EXPECT_EQ(r->salvosFired, fired) << code << ": no salvo out of an empty tube";
      EXPECT_EQ(u->ammunition[0], 0);
    }
    g_gameClock = 600;
  });
  EXPECT_GT(types, 0);
}

// An on-map battery fires the rounds in its tube and no others, whichever way its mission
// starts: a new target (Mark Target), a registered point (Shift To TRP), a shift of its running
// mission, its salvo laid in direct fire at a target it sees, or its running mission's next
// salvo. Three 120 mm mortar carriers (three rounds a tube, a salvo of nine) over three tubes:
// empty, the command does nothing and nothing is fired; four rounds, fewer than a salvo, one
// salvo of four bursts and the mission ends with the tube empty; eleven, a salvo of nine, then
// one of the two left. The status row's "Salvos x N" counts the short salvo as one, and the
// Support Report gives the rounds left.
TEST_F(FireSupportRules, AnOnMapBatteryFiresTheRoundsInItsTubeAndNoMore) {
  SalvosShown shown;
  SetFirePresenter(&shown);
  const PackedPoint target = At(400, 500);  // 3 km from the carriers
  const PackedPoint shifted = At(420, 500);
  // The registered point Shift To TRP is given, at the target.
  ArtilleryRecord* registering = Battery(FORCE_BLUE, 5, 0, 0);
  Activate(registering, ARTY_HE, target);
  registering->adjustLevel = 4;
  RegisterTrp(registering, FORCE_BLUE);
  EndArtilleryMission(registering);

  enum Way { kMarkTarget, kShiftToTrp, kShiftFire, kDirectFire, kNextSalvo };
  const char* const wayNames[] = {"Mark Target", "Shift To TRP", "Shift Fire", "direct fire",
                                  "next salvo"};
  struct Tube {
    int rounds;
    const char* rowBefore;          // "Salvos x N" before the mission
    std::vector<int> bursts;        // of each salvo, until the mission ends
    std::vector<std::string> rows;  // "Salvos x N" after each
  } tubes[] = {{0, "0", {}, {}}, {4, "1", {4}, {"0"}}, {11, "2", {9, 2}, {"1", "0"}}};
  for (const Way way : {kMarkTarget, kShiftToTrp, kShiftFire, kDirectFire, kNextSalvo}) {
    for (const Tube& t : tubes) {
      SCOPED_TRACE(std::string(wayNames[way]) + ", " + std::to_string(t.rounds) + " rounds");
      g_gameClock = 600;
      UnitRecord* u = Place(FORCE_BLUE, 1008, 3, 100, 500);
      ASSERT_NE(u, nullptr);
      ArtilleryRecord* r = u->artilleryRecord;
      ASSERT_NE(r, nullptr);
      ASSERT_EQ(RoundsPerTube(*r), 3);
      ASSERT_GE(u->ammunition[0], 11);
      u->engagementRange = u->weaponEngagementRange;  // a shift may reach as far as a target
      UnitRecord* enemy = Place(FORCE_RED, 1001, 1, target.h, target.v);
      ASSERT_NE(enemy, nullptr);
      // The tube holds the rounds when the command is given, or comes to hold them while its
      // mission runs (the mission started with the tube full).
      const bool running = way == kShiftFire || way == kNextSalvo;
      if (running) {
        ASSERT_EQ(StartPlayerFireMission(ARTY_HE, target, r), 1);
      }
      u->ammunition[0] = t.rounds;
      EXPECT_EQ(SalvosInRow(r), t.rowBefore);
      shown.lines.clear();
      shown.bursts.clear();
      presenter_.alerts.clear();
      int accepted = 0;  // the command taken (the shift made, the salvo laid)
      switch (way) {
        case kMarkTarget:
        case kShiftToTrp: {
          // The window asks for the new mission's code first: 0 and the command does nothing.
          const int code = NewArtilleryMissionCode(*r);
          EXPECT_EQ(code != 0, t.rounds > 0) << code;
          const int given = code != 0 ? code : ARTY_HE + ARTY_ADJUST_OFFSET;
          int found = 0;
          accepted = way == kMarkTarget ? StartPlayerFireMission(given, target, r)
                                        : ShiftToTrpAt(given, target, r, &found);
          // Adjusting rounds come one by one; the salvos are fired for effect.
          if (accepted != 0) ApplyArtilleryChoice(r, ARTILLERY_CELL_EFFECT, 2);
          break;
        }
        case kShiftFire:
          EXPECT_EQ(
              CheckSupportShift(r, ShiftCentre(r->target, r->firstTarget), g_sqRange1000, shifted),
              0);
          accepted = ApplySupportShift(r, nullptr, shifted);
          EXPECT_EQ(r->target.h, accepted != 0 ? shifted.h : target.h);
          break;
        case kDirectFire:
          FireAsArtilleryMission(u, enemy, 0, 0);
          accepted = shown.lines.empty() ? 0 : 1;
          break;
        case kNextSalvo:  // nothing is given: the salvos tell
          accepted = -1;
          break;
      }
      if (accepted >= 0) {
        EXPECT_EQ(accepted != 0, t.rounds > 0) << "an empty tube takes no mission";
      }
      EXPECT_TRUE(presenter_.alerts.empty()) << presenter_.alerts[0];
      for (int tick = 0; tick < 400 && r->active != 0; ++tick) {
        g_gameClock = std::int16_t(g_gameClock + 5);
        const std::size_t before = shown.bursts.size();
        ProcessArtilleryTick(FORCE_BLUE);
        if (shown.bursts.size() > before) {
          EXPECT_EQ(SalvosInRow(r), before < t.rows.size() ? t.rows[before] : "no salvo") << before;
        }
      }
      EXPECT_EQ(r->active, 0) << "the mission ends";
      std::vector<int> bursts = t.bursts;
      if (way == kDirectFire && bursts.size() > 1) bursts.resize(1);  // one salvo, then it ends
      EXPECT_EQ(shown.bursts, bursts);
      for (const std::string& line : shown.lines) EXPECT_EQ(line, "Blue Mortar 120mm HE");
      int left = t.rounds;
      for (const int b : bursts) left -= b;
      EXPECT_EQ(u->ammunition[0], left);
      EXPECT_EQ(SalvosInRow(r), left == 0 ? "0" : "1");
      EXPECT_EQ(AmmoReported(u), "   Ammo: " + std::to_string(left) + " rounds");
    }
  }
  SetFirePresenter(nullptr);
}

// A salvo of fewer rounds than the tubes' full salvo is laid by the tubes those rounds fill: its
// bursts are its rounds, its sheaf and the square its rounds strike are those of that many
// carriers. The computer opponent's on-map units spend no rounds, so their tubes never run dry.
TEST_F(FireSupportRules, AShortSalvoIsLaidByTheTubesItsRoundsFill) {
  UnitRecord* three = Place(FORCE_BLUE, 1008, 3, 100, 500);
  UnitRecord* two = Place(FORCE_BLUE, 1008, 2, 100, 600);
  ASSERT_NE(three, nullptr);
  ASSERT_NE(two, nullptr);
  ArtilleryRecord* r3 = three->artilleryRecord;
  ArtilleryRecord* r2 = two->artilleryRecord;
  r3->missionCode = r2->missionCode = ARTY_HE;
  const auto width = [](const ArtilleryRecord* r) {
    const ShortRect rect = SalvoEffectsRect(*r);
    return rect.right - rect.left;
  };
  const int full3 = width(r3), full2 = width(r2);
  ASSERT_LT(full2, full3);
  const int sheaf3 = DescribeSalvo(*r3).sheafWidth, sheaf2 = DescribeSalvo(*r2).sheafWidth;
  ASSERT_LT(sheaf2, sheaf3);
  struct Case {
    int rounds, bursts, sheaf, strikes;
  } cases[] = {
      {11, 9, sheaf3, full3}, {9, 9, sheaf3, full3}, {7, 7, sheaf3, full3}, {6, 6, sheaf2, full2},
      {4, 4, sheaf2, full2},  {3, 3, 0, 0},          {1, 1, 0, 0}};
  for (const Case& c : cases) {
    three->ammunition[0] = c.rounds;
    const SalvoDescription d = DescribeSalvo(*r3);
    EXPECT_EQ(d.bursts, c.bursts) << c.rounds;
    if (c.sheaf != 0) {
      EXPECT_EQ(d.sheafWidth, c.sheaf) << c.rounds;
      EXPECT_EQ(width(r3), c.strikes) << c.rounds;
    } else {
      EXPECT_LT(d.sheafWidth, sheaf2) << c.rounds << ": one carrier's";
      EXPECT_LT(width(r3), full2) << c.rounds;
    }
  }
  // The computer opponent's carriers fire their full salvo and spend nothing.
  g_computerOpponent = 1;
  g_computerForce = FORCE_BLUE;
  three->ammunition[0] = 0;
  EXPECT_EQ(DescribeSalvo(*r3).bursts, 9);
  EXPECT_NE(NewArtilleryMissionCode(*r3), 0);
  SalvosShown shown;
  SetFirePresenter(&shown);
  UnitRecord* enemy = Place(FORCE_RED, 1001, 1, 400, 500);
  FireAsArtilleryMission(three, enemy, 0, 0);
  SetFirePresenter(nullptr);
  EXPECT_EQ(shown.bursts, std::vector<int>{9});
  EXPECT_EQ(three->ammunition[0], 0);
  g_computerOpponent = 0;
  g_computerForce = 0;
}

TEST_F(FireSupportRules, NewTargetsByReachAndMinimumRangeShiftsByEngagementRange) {
  UnitRecord* gun = Place(FORCE_BLUE, 1001, 4, 500, 500);
  ASSERT_NE(gun, nullptr);
  gun->weaponSlots[0] = -1;  // the sign is ignored
  g_weapons[1].minRangeSq = 50 * 50;
  g_weapons[1].weaponFlags |= WEAPON_ARTILLERY_AREA;  // its first weapon is its tube
  gun->weaponEngagementRange = 300.0 * 300.0;
  gun->engagementRange = 200.0 * 200.0;
  EXPECT_EQ(AboveMinimumRange(gun, At(550, 500)), 1) << "exactly at the minimum";
  EXPECT_EQ(AboveMinimumRange(gun, At(549, 500)), 0);
  ArtilleryRecord* r = Battery(FORCE_BLUE, 5, 0, 0, gun);
  struct Case {
    int h;
    int started;
    const char* alert;
  } cases[] = {{530, 0, "Range to target is below minimum."},
               {801, 0, "Out of range."},
               {800, 1, nullptr},
               {750, 1, nullptr}};
  for (const Case& c : cases) {
    presenter_.alerts.clear();
    Activate(r, ARTY_HE, At(600, 500));
    EXPECT_EQ(StartPlayerFireMission(ARTY_HE, At(c.h, 500), r), c.started) << c.h;
    if (c.alert != nullptr) {
      ASSERT_EQ(presenter_.alerts.size(), 1u) << c.h;
      EXPECT_EQ(presenter_.alerts[0], c.alert);
      EXPECT_EQ(r->active, 0) << "a refused new target ends the mission";
    } else {
      EXPECT_EQ(r->active, 1);
      EXPECT_EQ(r->planSlot, -2);
      EXPECT_EQ(r->target.h, c.h);
    }
  }
  // A shift is limited by the engagement range (200), not the reach (300).
  const PackedPoint centre = At(700, 500);
  EXPECT_EQ(CheckSupportShift(r, centre, 1000 * 1000, At(701, 500)), SHIFT_OUT_OF_RANGE);
  EXPECT_EQ(CheckSupportShift(r, centre, 1000 * 1000, At(520, 500)), SHIFT_BELOW_MINIMUM);
  EXPECT_EQ(CheckSupportShift(r, centre, 100 * 100, At(590, 500)), SHIFT_TOO_FAR);
  EXPECT_EQ(CheckSupportShift(r, centre, 100 * 100, At(600, 500)), 0);
  // Off-map batteries reach everywhere.
  ArtilleryRecord* off = Battery(FORCE_BLUE, 5, 0, 0);
  EXPECT_EQ(StartPlayerFireMission(ARTY_HE, At(1900, 1400), off), 1);
  EXPECT_EQ(CheckSupportShift(off, At(1900, 1400), g_sqRange1000, At(1900, 1300)), 0);
}

TEST_F(FireSupportRules, ShiftsAreMeasuredFromTheFirstTargetOfThePhase) {
  ArtilleryRecord* r = Battery(FORCE_BLUE, 5, 0, 0);
  Activate(r, ARTY_HE + 10, At(500, 500));
  const int step = 90;  // 900 m
  auto shift = [&](int h) {
    const PackedPoint centre = ShiftCentre(r->target, r->firstTarget);
    const int failure = CheckSupportShift(r, centre, g_sqRange1000, At(h, 500));
    if (failure == 0) ApplySupportShift(r, nullptr, At(h, 500));
    return failure;
  };
  // Level 0 stays 0 on the first shift.
  EXPECT_EQ(shift(500 + step), 0);
  EXPECT_EQ(r->adjustLevel, 0);
  EXPECT_EQ(r->firstTarget.h, 500);
  EXPECT_EQ(r->markerRect.left, 500 + step - 15);
  // A second 900 m shift the same way is 1800 m from the first target.
  EXPECT_EQ(shift(500 + 2 * step), SHIFT_TOO_FAR);
  EXPECT_EQ(r->target.h, 500 + step) << "a refused shift leaves the mission";
  // The next phase clears the first target: allowed, and the level drops again.
  r->firstTarget = PackedPoint{};
  r->adjustLevel = 3;
  EXPECT_EQ(shift(500 + 2 * step), 0);
  EXPECT_EQ(r->adjustLevel, 2);
  EXPECT_EQ(shift(500 + 2 * step + 10), 0);
  EXPECT_EQ(r->adjustLevel, 2) << "only the first shift of a phase lowers it";
  // Air strikes: 1500 m, no level; a restricted area refuses with its message.
  AirSortieRecord* s = Sortie(FORCE_BLUE, AIR_ON_AIR_ALERT, 4, 10);
  s->active = 1;
  s->target = At(1000, 1000);
  AddArea(1100, 1000, 100, 0x40 | 0x01);
  EXPECT_EQ(ApplySupportShift(nullptr, s, At(1100, 1000)), 0);
  EXPECT_EQ(presenter_.alerts.size(), 1u);
  EXPECT_EQ(s->target.h, 1000);
  EXPECT_EQ(ApplySupportShift(nullptr, s, At(900, 1000)), 1);
  EXPECT_EQ(s->firstTarget.h, 1000);
  EXPECT_EQ(s->aim.h, 900);
  EXPECT_EQ(CheckSupportShift(nullptr, ShiftCentre(s->target, s->firstTarget), g_sqRange1500,
                              At(1000 + 150, 1000)),
            0);
  EXPECT_EQ(CheckSupportShift(nullptr, ShiftCentre(s->target, s->firstTarget), g_sqRange1500,
                              At(1000 + 151, 1000)),
            SHIFT_TOO_FAR);
}

TEST_F(FireSupportRules, ShiftToTrpTakesTheTrpsAccuracy) {
  ArtilleryRecord* r = Battery(FORCE_BLUE, 5, 0, 0);
  Activate(r, ARTY_HE, At(400, 400));
  r->adjustLevel = 4;
  RegisterTrp(r, FORCE_BLUE);
  r->active = 0;
  int found = 0;
  EXPECT_EQ(ShiftToTrpAt(ARTY_HE + 10, At(403, 402), r, &found), 1);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(r->adjustLevel, 4) << "the TRP's accuracy, though a new mission starts at 0";
  EXPECT_EQ(r->target.h, 400);
  EXPECT_EQ(r->missionCode, ARTY_HE + 10);
  // No TRP there: a scenario TRP marker unit serves, at accuracy 5.
  UnitRecord* marker = Place(FORCE_BLUE, 3, 1, 900, 900);
  ASSERT_NE(marker, nullptr);
  marker->symbolRect = ShortRect{890, 890, 910, 910};
  EXPECT_EQ(ShiftToTrpAt(ARTY_HE, At(905, 905), r, &found), 1);
  EXPECT_EQ(r->adjustLevel, 5);
  EXPECT_EQ(r->target.h, 900);
  EXPECT_EQ(ShiftToTrpAt(ARTY_HE, At(1500, 1500), r, &found), 0);
  EXPECT_EQ(found, 0);
}

TEST_F(FireSupportRules, ShiftToTrpLandsItsFirstRoundsByTheTrpTimes) {
  // First impact 200..300 s after a new target, 30..40 s after a shift to a registered point.
  ArtilleryRecord* r = Battery(FORCE_BLUE, 5, 0, 0);
  r->weaponData[20 - 3] = 200;
  r->weaponData[21 - 3] = 300;
  r->weaponData[22 - 3] = 30;
  r->weaponData[23 - 3] = 40;
  Activate(r, ARTY_HE, At(400, 400));
  RegisterTrp(r, FORCE_BLUE);
  for (int i = 0; i < 10; ++i) {
    int found = 0;
    ASSERT_EQ(ShiftToTrpAt(ARTY_HE, At(403, 402), r, &found), 1);
    EXPECT_GE(r->nextSalvoTime - g_gameClock, 30);
    EXPECT_LT(r->nextSalvoTime - g_gameClock, 40);
    ASSERT_EQ(StartPlayerFireMission(ARTY_HE, At(600, 600), r), 1);
    EXPECT_GE(r->nextSalvoTime - g_gameClock, 200);
    EXPECT_LT(r->nextSalvoTime - g_gameClock, 300);
  }
}

TEST_F(FireSupportRules, OverlappingMarkersSpreadAndComeBack) {
  ArtilleryRecord* a = Battery(FORCE_BLUE, 5, 0, 0);
  ArtilleryRecord* b = Battery(FORCE_BLUE, 5, 0, 0);
  AirSortieRecord* s = Sortie(FORCE_BLUE, AIR_ON_AIR_ALERT, 4, 10);
  Activate(a, ARTY_HE, At(500, 400));
  Activate(b, ARTY_HE, At(505, 402));
  s->active = 1;
  s->target = At(498, 399);
  s->markerRect = SupportMarkerRect(s->target);
  int count = 0, kind = 9;
  ArtilleryRecord* art = nullptr;
  AirSortieRecord* air = nullptr;
  CountMarkersAtPoint(At(500, 400), &count, &kind, &art, &air);
  EXPECT_EQ(count, 2) << "the count stops past one";
  EXPECT_EQ(kind, MARKER_NONE);
  EXPECT_EQ(art, nullptr);
  SpreadMarkersAtPoint(At(500, 400));
  EXPECT_EQ(a->markerRect.left, 485) << "the first stays";
  EXPECT_EQ(b->markerRect.left, 485 + 20);
  EXPECT_EQ(b->markerRect.top, a->markerRect.top + 20);
  EXPECT_EQ(s->markerRect.left, 485 + 40);
  EXPECT_EQ(s->markerRect.top, a->markerRect.top + 40);
  count = 0;
  CountMarkersAtPoint(At(s->markerRect.left + 25, s->markerRect.bottom - 2), &count, &kind, &art,
                      &air);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(kind, MARKER_AIR);
  EXPECT_EQ(air, s);
  ResetSupportMarkerRects();
  EXPECT_EQ(b->markerRect.left, 505 - 15);
  EXPECT_EQ(s->markerRect.top, 399 - 14);
  Activate(a, ARTY_HE, At(500, 600));
  Activate(b, ARTY_HE, At(500, 600));
  s->active = 0;
  // Another force's markers and inactive ones are not counted.
  g_orderingForce = FORCE_RED;
  count = 0;
  CountMarkersAtPoint(At(500, 600), &count, &kind, &art, &air);
  EXPECT_EQ(count, 0);
  g_orderingForce = NO_FORCE;
  count = 5;
  CountMarkersAtPoint(At(500, 600), &count, &kind, &art, &air);
  EXPECT_EQ(count, 0);
}

// Each further marker goes 20 units down from the one before, or up when that one's bottom plus
// the step it was moved by reaches 620: near the bottom the markers zigzag.
TEST_F(FireSupportRules, SpreadMarkersTurnAtABottomOf620ByTheStepTaken) {
  struct Case {
    int v;         // the target of all three
    int below[3];  // each marker's top less the first one's
  } cases[] = {
      {400, {0, 20, 40}},  // far from the bottom: all down
      {590, {0, 20, 0}},   // bottom 604: the second down to 624, the third back up
      {600, {0, 20, 0}},   // bottom 614 plus the first step's 0 stays short of 620
      {610, {0, -20, 0}},  // bottom 624: the second up to 604, the third down again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.v);
    ArtilleryRecord* markers[3] = {Battery(FORCE_BLUE, 5, 0, 0), Battery(FORCE_BLUE, 5, 0, 0),
                                   Battery(FORCE_BLUE, 5, 0, 0)};
    for (ArtilleryRecord* m : markers) Activate(m, ARTY_HE, At(300, c.v));
    SpreadMarkersAtPoint(At(300, c.v));
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(markers[i]->markerRect.top - (c.v - 14), c.below[i]) << "marker " << i;
      EXPECT_EQ(markers[i]->markerRect.left - (300 - 15), 20 * i) << "marker " << i;
    }
    for (ArtilleryRecord* m : markers) FreeArtilleryRecord(m);
  }
}

}  // namespace
