/*
 * Puts a battery or an air sortie into action by filling in its record. Both paths store the
 * target, rebuild the marker rectangle and clear the points kept from before, then settle a time:
 * artillery leaves that to ScheduleNextSalvo, while an air strike's arrival is worked out here
 * from the game clock.
 */
#include "orders/fire_missions.h"

#include "combat/artillery_missions.h"
#include "gamedata/support_records.h"
#include "orders/restricted_areas.h"
#include "gamedata/game_globals.h"
#include "toolbox/random.h"

namespace {

constexpr int16_t kBombRadiusMetres = 100;
constexpr int16_t kHeavyAircraftType = 693;

}  // namespace

ShortRect SupportMarkerRect(PackedPoint t) {
  return ShortRect{static_cast<int16_t>(t.v - 14), static_cast<int16_t>(t.h - 15),
                   static_cast<int16_t>(t.v + 14), static_cast<int16_t>(t.h + 15)};
}

void StartArtilleryMission(ArtilleryRecord* r, int missionCode, PackedPoint target,
                           int firstSalvoTime, int firstSalvoKind) {
  if (r == nullptr) return;
  r->active = 1;
  r->adjustLevel = 0;
  r->missionCode = static_cast<int16_t>(missionCode);
  r->salvosFired = 0;
  r->target = target;
  r->firstTarget = PackedPoint{};
  r->aimPoint = PackedPoint{};
  r->markerRect = SupportMarkerRect(target);
  if (missionCode == 0) return;
  ScheduleNextSalvo(r, firstSalvoKind, 0, 0, firstSalvoTime);
}

void ArmAirSortie(AirSortieRecord* s, PackedPoint target) {
  s->active = 1;
  s->target = target;
  s->firstTarget = PackedPoint{};
  s->aim = PackedPoint{};
  s->markerRect = SupportMarkerRect(target);
  s->bombRadius = kBombRadiusMetres;
  const bool heavy = s->aircraftType == kHeavyAircraftType;
  s->personnelTable = heavy ? 5 : 6;
  s->vehicleTable = heavy ? 5 : 7;
}

int StartAirMission(int, int side, PackedPoint target, AirSortieRecord* s) {
  if (s == nullptr) return 0;
  // Checked before the record is touched, so a refused sortie keeps its earlier state.
  if (CheckRestrictedArea(side, s->restrictedAreaCode, target, 1) == 0) return 0;
  ArmAirSortie(s, target);
  // Must follow ArmAirSortie, which clears aim.
  s->aim = target;
  const int minutes =
      s->alertState == AIR_ON_AIR_ALERT ? s->airAlertMinutes : s->groundAlertMinutes;
  // With the clock at 600, a 10 minute alert and a draw of 0 this gives 1200, a whole minute,
  // which the next step moves to 1201.
  int arrival = g_gameClock + minutes * 60 + Random(60);
  // A strike never arrives on a whole minute.
  if (arrival % 60 == 0) ++arrival;
  s->arrivalTime = static_cast<int16_t>(arrival);
  s->arrivalCopy = static_cast<int16_t>(arrival);
  return 1;
}
