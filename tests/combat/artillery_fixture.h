// Batteries and sorties for the artillery and air-strike tests: weapon words of our own written
// straight into the records (so the tests do not move with the content tables), on the fire
// tests' small battlefield.
#pragma once

#include <initializer_list>
#include <utility>

#include "combat/artillery_missions.h"
#include "fire_fixture.h"
#include "gamedata/support_records.h"

namespace arty {

// Words 7..27 of a medium howitzer battery: six tubes over 450 (hundreds of m²), three rounds a
// tube, HE tables 1 and 2, ICM 4 and 6, smoke 300..420 s, first salvo 60..120 s, adjusting and
// effect fire every 30..60 s.
inline constexpr std::pair<int, int> kHowitzerWords[] = {
    {7, 450},  {8, 6},      {9, 75},  {10, 3},   {12, 1},  {13, 2},  {14, 4},  {15, 6}, {17, 300},
    {18, 420}, {19, 19000}, {20, 60}, {21, 120}, {24, 30}, {25, 60}, {26, 30}, {27, 60}};
// A rocket battery of the one-salvo kind: effect fire ends its mission.
inline constexpr std::pair<int, int> kRocketWords[] = {
    {7, 3000}, {8, 6},   {9, 500},  {10, 16},  {12, 2},     {13, 3},
    {14, 3},   {15, 4},  {17, 300}, {18, 420}, {19, 24612}, {20, 180},
    {21, 270}, {24, 60}, {25, 120}, {26, 480}, {27, 480}};

template <size_t N>
void SetWords(ArtilleryRecord* r, const std::pair<int, int> (&words)[N]) {
  for (const auto& [word, value] : words) r->weaponData[word - 3] = int16_t(value);
}

class ArtilleryFixture : public fire::FireFixture {
 protected:
  void TearDown() override {
    for (ForceRecord& force : g_forces) {
      FreeRecordList(force.artillery);
      FreeRecordList(force.airSorties);
    }
    FireFixture::TearDown();
  }

  // An active off-map howitzer battery of the force firing HE on the target, due now.
  static ArtilleryRecord* Battery(int force, PackedPoint target, int code = ARTY_HE) {
    ArtilleryRecord* r = new ArtilleryRecord{};
    ArtilleryRecord** link = &g_forces[force].artillery;
    while (*link != nullptr) link = &(*link)->next;
    *link = r;
    r->force = uint8_t(force);
    r->weaponKey = 1002;
    r->planSlot = -1;
    SetWords(r, kHowitzerWords);
    r->heRounds = 20;
    r->icmRounds = 20;
    r->smokeRounds = 20;
    r->salvosLeft = ARTY_CONTINUOUS_SALVOS;
    r->active = 1;
    r->missionCode = int16_t(code);
    r->target = target;
    r->nextSalvoTime = g_gameClock;
    return r;
  }

  static AirSortieRecord* Sortie(int force, PackedPoint target, int aircraftType = 700) {
    AirSortieRecord* s = new AirSortieRecord{};
    AirSortieRecord** link = &g_forces[force].airSorties;
    while (*link != nullptr) link = &(*link)->next;
    *link = s;
    s->force = uint8_t(force);
    s->aircraftType = int16_t(aircraftType);
    s->restrictedAreaCode = ARTY_AERIAL_BOMB;
    s->active = 1;
    s->bombRadius = 100;
    s->personnelTable = 6;
    s->vehicleTable = 7;
    s->target = target;
    s->aim = target;
    s->arrivalTime = g_gameClock;
    s->airAlertMinutes = 4;
    s->groundAlertMinutes = 20;
    s->alertState = AIR_ON_AIR_ALERT;
    return s;
  }

  static BridgeRecord* Bridge(PackedPoint at, int sprite, int laidByVehicle) {
    BridgeRecord* b = new BridgeRecord{};
    b->next = g_bridges;
    g_bridges = b;
    b->point = at;
    b->rect = ShortRect{int16_t(at.v - 7), int16_t(at.h - 7), int16_t(at.v + 8), int16_t(at.h + 8)};
    b->sprite = int16_t(sprite);
    b->laidByVehicle = uint8_t(laidByVehicle);
    return b;
  }

  static PackedPoint At(int h, int v) { return PackedPoint{int16_t(v), int16_t(h)}; }
};

}  // namespace arty
