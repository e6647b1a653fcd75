/*
 * Plays an air sortie from its arrival over the target to its end. RunAirStrike builds a temporary
 * unit for the aircraft, picks a target and lets the other forces fire; then the sortie aborts,
 * fights another aircraft, bombs or finds nothing, and is either put back on alert or deleted.
 * Damage reaches it through g_strikeDamage, which is cleared before the ground fire and added to
 * the sortie's damagePoints after it. Those points decide an abort, widen the bomb scatter and
 * lower the chance to fell a bridge. The aim must be scattered before bomb effects are applied,
 * because bridges and units are measured from it.
 */
#include "combat/air_strikes.h"

#include <algorithm>
#include <new>

#include "combat/air_defence.h"
#include "combat/area_strike.h"
#include "combat/artillery_missions.h"
#include "combat/bridges.h"
#include "combat/bursts.h"
#include "combat/combat_phase.h"
#include "combat/direct_fire.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/line_of_sight.h"
#include "combat/movement.h"
#include "combat/salvo_effect_core.h"
#include "combat/unit_losses.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/marker_rects.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_moves.h"
#include "setup/seat.h"
#include "toolbox/random.h"
#include "toolbox/sound_ids.h"
#include "toolbox/texts.h"

// Damage points gathered during one arrival. RunAirStrike zeroes it before the ground fires, so a
// former strike's points are not counted again.
int g_strikeDamage = 0;
// Shared by all effects of one bombing through the pointer in EffectTables; ApplyBombEffects
// clears it at the start.
PackedPoint g_bombFlashPoint{};

namespace {

constexpr int kHeavyAircraftType = 693;
constexpr int kSoundHeavyAircraft = 11928;
constexpr int kSoundAircraft = 11929;
constexpr int kSoundAirToAir = 19010;
constexpr int kSoundBombs = 29563;
constexpr int kTextVs = 6066;
constexpr int kTextAerialBomb = 6056;
constexpr int kTextStrikeAborted = 6057;
constexpr uint16_t kTypeExcludedFromBombs = 0x0080;
// flags2: the unit has air-defence weapons; flags1: it carries an air-defence team.
constexpr uint16_t kHasAirDefenceWeapons = 0x0008;
constexpr uint16_t kCarriesSamTeam = 0x0400;
// A strike aircraft's sprite is the marker of its force.
constexpr int kAircraftMarkerBase = 7;
constexpr int kLostLetterTicks = 25;

int32_t SquaredUnits(PackedPoint a, PackedPoint b) {
  return static_cast<int32_t>(SquaredDistance(a, b));
}

bool PinnedOrSuppressed(const UnitRecord* u) {
  return IsPinned(u) || u->suppression != 0;
}

bool InSmoke(PackedPoint p) {
  return (CellBitsAt(p) & CELL_SMOKE) != 0;
}

// Sight from a ground position up to the aircraft: the masking of the cells round the firer.
int AdjacentCellSight(int thermal, PackedPoint ground, const UnitRecord* aircraft) {
  return AirLineOfSight(thermal, ground, aircraft->position);
}

// The nearest unit passing the test within the squared range; on equal distances the later one
// in list order.
template <typename Test>
UnitRecord* NearestOtherForceUnit(const UnitRecord* aircraft, PackedPoint point, int32_t range,
                                  Test test) {
  UnitRecord* best = nullptr;
  int32_t bestDistance = 0;
  for (int force = 1; force <= 8; ++force) {
    if (force == aircraft->force) continue;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      // Being of another force is not enough: a unit that is not hostile is never picked, however
      // near.
      if (u->state == UNIT_OFF_MAP || !Hostile(u, aircraft) || !test(u)) continue;
      const int32_t d = SquaredUnits(u->position, point);
      if (d > range) continue;
      if (best == nullptr || d <= bestDistance) {
        best = u;
        bestDistance = d;
      }
    }
  }
  return best;
}

UnitRecord* NearestEnemyAircraft(const UnitRecord* aircraft, PackedPoint target) {
  return NearestOtherForceUnit(aircraft, target, g_sqRange1000, [](const UnitRecord* u) {
    // An altitude of 0 rules out a helicopter on the ground; the wider search of
    // ChooseStrikeTarget can still find it.
    return (u->classFlags & (CLASS_HELICOPTER | CLASS_UAV)) != 0 && u->altitude != 0;
  });
}

bool IsEnemyAircraft(const UnitRecord* u) {
  // Altitude is not asked, unlike in NearestEnemyAircraft, so class alone sends RunAirStrike into
  // air-to-air combat.
  return u != nullptr && (u->classFlags & (CLASS_HELICOPTER | CLASS_UAV)) != 0;
}

// Decides whether a unit spotted from the air also appears on this player's screen. Own force 0
// sees it in every mode. A teams network game looks at the aircraft's pin and the friendly fog
// setting, where other games ask only for the aircraft's force, the hot seat mode or an unfogged
// unit.
int UnitShownBySpotter(const UnitRecord* u, const UnitRecord* aircraft) {
  const int own = g_ownForce;
  const bool unitOpen = u->force != own && (g_fogForces & ForceBit(u->force)) == 0;
  if ((g_gameMode & MODE_TEAMS_NETWORK) != 0)
    return own == 0 || unitOpen || aircraft->pin == g_ownPin ||
                   (g_friendlyFog == 0 && aircraft->force == own)
               ? 1
               : 0;
  return (g_gameMode & MODE_HOT_SEAT) != 0 || aircraft->force == own ||
                 (g_fogForces & ForceBit(u->force)) == 0 || own == 0
             ? 1
             : 0;
}

void SpotFromAircraft(UnitRecord* aircraft) {
  const uint16_t bit = ForceBit(aircraft->force);
  for (int force = 1; force <= 8; ++force) {
    if (force == aircraft->force) continue;
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
      if (u->state == UNIT_OFF_MAP || InSmoke(u->position)) continue;
      if ((u->classFlags & CLASS_ITEM) != 0) continue;
      const int32_t d = SquaredUnits(u->position, aircraft->position);
      // Both limits are squared distances and the smaller one decides: a unit with a short
      // visibleRange stays unseen even close to the aircraft.
      if (d > g_sqRange1000 || d > u->visibleRange) continue;
      u->spottedByMask |= bit;
      u->spottedByMask2 |= bit;
      if (ForceIndexValid(aircraft->force)) u->lastSeenAt[aircraft->force] = u->position;
      u->flags1 |= FLAGS1_SPOTTED;
      // The scroll, click and drawing happen only when the unit first becomes visible; the flag
      // set here keeps them from repeating.
      if ((u->flags2 & FLAGS2_VISIBLE) == 0 && UnitShownBySpotter(u, aircraft) != 0) {
        u->flags2 |= FLAGS2_VISIBLE;
        Presenter().ScrollTo(u->position);
        Presenter().PlaySound(kSoundClick);
        Presenter().DrawUnit(u);
      }
    }
  }
}

// The aircraft is the only candidate target of the firer.
void OfferAircraft(UnitRecord* aircraft, double distance, FireChoice* choice) {
  // The candidate list is global, so the volleys write the offer anew before each call of
  // ChooseTargetDefault.
  aircraft->sortDistance = distance;
  g_fireCandidates[0] = aircraft;
  choice->candidateCount = 1;
}

bool AircraftHit(const UnitRecord* aircraft) {
  // A strike aircraft has a single element, so one pending loss is enough to end it.
  return aircraft->pendingLosses != 0;
}

// Elements of the firer, last first, fire at the aircraft with the air-defence slots, one shot of
// the budget per element.
void AirDefenceVolley(int* budget, int chance, double distance, UnitRecord* firer,
                      UnitRecord* aircraft, int* alive) {
  if (!Hostile(firer, aircraft)) return;
  FireChoice choice{};
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    const WeaponRecord* w = WeaponAt(firer->weaponSlots[s]);
    // Other weapons become null and the firing loop below skips them; GroundUnitFireAtAircraft
    // keeps exactly the opposite set.
    choice.weapon[s] = w != nullptr && (w->weaponFlags & WEAPON_AIR_DEFENCE) != 0 ? w : nullptr;
  }
  for (int e = firer->elements - 1; e >= 0 && *alive != 0 && *budget > 0; --e) {
    // Charged before the roll, so an element that fails to fire still uses up its try.
    --*budget;
    if (Random(100) + 1 > chance || e >= MAX_ELEMENTS) continue;
    OfferAircraft(aircraft, distance, &choice);
    choice.element = e;
    if (ChooseTargetDefault(firer, &choice) != aircraft) continue;
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
      const WeaponRecord* w = choice.weapon[s];
      // A slot fires only with a positive score from the target choice and a finished reload for
      // this very element.
      if (w == nullptr || choice.score[s] <= 0 || firer->reloadReadyAt[s][e] > g_gameClock)
        continue;
      FireWeapon(w->weaponFlags & WEAPON_AIR_DEFENCE, w, firer, aircraft, s, e);
    }
    if (AircraftHit(aircraft))
      *alive = 0;
    else
      Presenter().DrawUnit(aircraft);
  }
}

// The air-defence teams riding in the carrier fire from its position.
void CarriedSamFire(UnitRecord* carrier, int chance, double distance, UnitRecord* aircraft,
                    int* alive) {
  // One budget is handed to every team's volley by pointer, so all teams aboard together get no
  // more tries than the carrier has elements.
  int budget = carrier->elements;
  for (int force = 1; force <= 8 && *alive != 0; ++force) {
    if (force == aircraft->force) continue;
    for (UnitRecord* p = g_forces[force].units; p != nullptr && *alive != 0; p = p->next) {
      if (p->carrier != carrier || (p->flags2 & kHasAirDefenceWeapons) == 0) continue;
      int slot = 0;
      if (FindAirDefenceSlot(p, &slot) == 0 || p->ammunition[slot] <= 0) continue;
      const PackedPoint position = p->position;
      const ShortRect symbolRect = p->symbolRect;
      const ShortRect frameRect = p->frameRect;
      // The volley works from the firer's own position and rectangles, so the team borrows the
      // carrier's for its duration. NoteUnitChanged follows each change of position, here and on
      // the way back; a new exit between the two would leave the team with the borrowed place.
      p->position = carrier->position;
      NoteUnitChanged(p);
      p->symbolRect = carrier->symbolRect;
      p->frameRect = carrier->frameRect;
      AirDefenceVolley(&budget, chance, distance, p, aircraft, alive);
      p->position = position;
      NoteUnitChanged(p);
      p->symbolRect = symbolRect;
      p->frameRect = frameRect;
    }
  }
}

bool RestrictionsAllow(const UnitRecord* u, const UnitRecord* aircraft) {
  return AirTargetAllowed(u, aircraft) != 0;
}

void GroundFireAtAircraft(UnitRecord* aircraft, int* alive) {
  for (int force = 1; force <= 8 && *alive != 0; ++force) {
    if (force == aircraft->force) continue;
    for (UnitRecord* u = g_forces[force].units; u != nullptr && *alive != 0; u = u->next) {
      if (u->state == UNIT_OFF_MAP || !Hostile(u, aircraft)) continue;
      const double d = SquaredDistance(u->position, aircraft->position);
      // The distance is squared, so engagementRange holds a squared range too.
      if (d > u->engagementRange || !RestrictionsAllow(u, aircraft)) continue;
      // Own air-defence weapons come first: a unit that has them does not reach the branch for
      // teams aboard, even when its own chance is 0.
      if ((u->flags2 & kHasAirDefenceWeapons) != 0) {
        const int chance = AircraftExposure(u, aircraft);
        int budget = u->elements;
        if (chance > 0) AirDefenceVolley(&budget, chance, d, u, aircraft, alive);
      } else if ((u->flags1 & kCarriesSamTeam) != 0) {
        int slot = 0;
        // Asks for a team with a loaded element. Its exposure then serves as the chance for every
        // team that CarriedSamFire lets shoot.
        UnitRecord* team = FindCarriedSamTeam(u, 1, &slot);
        if (team == nullptr) continue;
        const int chance = AircraftExposure(team, aircraft);
        if (chance > 0) CarriedSamFire(u, chance, d, aircraft, alive);
      }
    }
  }
}

bool SmokeBlindsFirer(const UnitRecord* u, const UnitRecord* aircraft) {
  const TerrainCell cell = CellBitsAt(u->position);
  if ((cell & CELL_SMOKE) == 0) return false;
  // Thermal sight is the only way through smoke, and thermal smoke closes that too.
  return ThermalAgainst(u, aircraft) == 0 || (cell & CELL_THERMAL_SMOKE) != 0;
}

void GroundUnitFireAtAircraft(UnitRecord* firer, UnitRecord* aircraft, double distance,
                              int* alive) {
  // Pinned or suppressed units do not fire small arms at all, while AircraftExposure only lowers
  // the chance of air-defence crews.
  if (PinnedOrSuppressed(firer) || !Hostile(firer, aircraft) || SmokeBlindsFirer(firer, aircraft))
    return;
  FireChoice choice{};
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    const WeaponRecord* w = WeaponAt(firer->weaponSlots[s]);
    choice.weapon[s] = w != nullptr && (w->weaponFlags & WEAPON_AIR_DEFENCE) == 0 ? w : nullptr;
  }
  for (int e = firer->elements - 1; e >= 0 && *alive != 0; --e) {
    // Drawn before the checks, so each element visited uses one random number even if it cannot
    // fire. Moving it down would change all later rolls.
    const int d = Random(100);
    if (e >= MAX_ELEMENTS) continue;
    if (AdjacentCellSight(ThermalAgainst(firer, aircraft), firer->position, aircraft) == 0)
      continue;
    // A roll up to 25 lets an element fire on the move, up to 90 when the unit stands still.
    if (d > (IsMoving(firer) ? 25 : 90)) continue;
    OfferAircraft(aircraft, distance, &choice);
    choice.element = e;
    // Small arms fire by themselves here, not through a carried team.
    const uint16_t carriesTeam = firer->flags1 & kCarriesSamTeam;
    firer->flags1 &= static_cast<uint16_t>(~kCarriesSamTeam);
    UnitRecord* chosen = ChooseTargetDefault(firer, &choice);
    // Puts the bit back only if it was set before; otherwise carriesTeam is 0 and changes nothing.
    // It must stay ahead of the continue below, or the unit would lose its team mark.
    firer->flags1 |= carriesTeam;
    if (chosen != aircraft) continue;
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
      const WeaponRecord* w = choice.weapon[s];
      if (w == nullptr || choice.score[s] <= 0 || firer->reloadReadyAt[s][e] > g_gameClock)
        continue;
      FireWeapon(0, w, firer, aircraft, s, e);
    }
    if (AircraftHit(aircraft))
      *alive = 0;
    else
      Presenter().DrawUnit(aircraft);
  }
}

void SmallArmsFireAtAircraft(UnitRecord* aircraft, int* alive) {
  for (int force = 1; force <= 8 && *alive != 0; ++force) {
    if (force == aircraft->force) continue;
    for (UnitRecord* u = g_forces[force].units; u != nullptr && *alive != 0; u = u->next) {
      if (u->state == UNIT_OFF_MAP) continue;
      const double d = SquaredDistance(u->position, aircraft->position);
      if (d > u->engagementRange || !RestrictionsAllow(u, aircraft)) continue;
      // Hostility, suppression and smoke are tested in the called function; only place, range and
      // target restrictions are settled here.
      GroundUnitFireAtAircraft(u, aircraft, d, alive);
    }
  }
}

void ShowAircraftLine(const AirSortieRecord* s, const UnitRecord* target) {
  char line[kMaxTextLength + 1] = {};
  LoadText(line, 1000, s->aircraftType);
  AppendTextById(line, 0, kTextVs);
  AppendTextById(line, 1000, target->nameIndex);
  Presenter().ReportLine(line);
}

void AirToAirCombat(UnitRecord* aircraft, AirSortieRecord* s, UnitRecord* target) {
  FirePresenter& show = Presenter();
  ShowAircraftLine(s, target);
  HelicopterEvasion(aircraft, target);
  // Both bits are masked, so 25 is for a unit that is a UAV and not also a helicopter; the rest
  // get 50.
  const int chance = (target->classFlags & (CLASS_UAV | CLASS_HELICOPTER)) == CLASS_UAV ? 25 : 50;
  bool hit = false;
  // One shot for each element of the target. Hits only raise pendingLosses here, so the element
  // count that bounds the loop does not shrink while shots are still being rolled.
  for (int e = 0; e < target->elements; ++e) {
    show.DrawUnit(aircraft);
    FlashUnit(aircraft, 4);
    show.PlaySound(kSoundAirToAir);
    show.DrawUnit(target);
    FlashUnit(target, 4);
    const int d = Random(99) + 1;
    if (d <= chance) {
      hit = true;
      target->pendingLosses = CappedCount(target->pendingLosses + 1);
      ShowBurstAt(target->position, SOUND_SMALL_BURST);
    }
  }
  show.Delay(16);
  if (!hit) return;
  if (target->pendingLosses >= target->elements) {
    // Cargo takes its losses while the carrier still exists; after DestroyUnit the target must not
    // be used.
    if ((target->carryState & CARRY_CARRYING) != 0)
      CargoLossesFromCarrierLoss(target, target->elements, 50);
    DestroyUnit(target);
  } else {
    LoseElements(target, target->pendingLosses);
    // The losses have just been taken; left standing, they would be counted again with the next
    // hit.
    target->pendingLosses = 0;
  }
}

// The line a player sees when damage turns a strike back: what the sortie was, taken before it
// may be deleted.
struct AbortReport {
  int force;
  int aircraftType;
};

void ReportStrikeAborted(const AbortReport& r) {
  char line[kMaxTextLength + 1] = {};
  ForceColourName(line, r.force);
  AppendSpace(line);
  AppendTextById(line, 1000, r.aircraftType);
  AppendTextById(line, 0, kTextStrikeAborted);
  Presenter().ReportLine(line);
}

EffectTables BombTables(AirSortieRecord* s) {
  EffectTables t;
  t.personnelTable = s->personnelTable;
  t.vehicleTable = s->vehicleTable;
  // Any damage at all sets this, be it 1 point or 4. The strike member is not filled here;
  // ApplyBombEffects adds it.
  t.halved = s->damagePoints != 0 ? 1 : 0;
  t.helicopterRow = false;
  t.coverKillPenalty = 25;
  t.flashPoint = &g_bombFlashPoint;
  return t;
}

void BombBridges(AirSortieRecord* s) {
  // An undamaged sortie fells each bridge in the radius with 60 %, a damaged one with 30 %. Each
  // bridge gets its own roll.
  const int chance = s->damagePoints != 0 ? 30 : 60;
  bool fell = false;
  BridgeRecord* next = nullptr;
  for (BridgeRecord* b = g_bridges; b != nullptr; b = next) {
    next = b->next;  // a fallen bridge is freed
    if (DistanceMeters(b->point, s->aim) > s->bombRadius) continue;
    if (Random(100) + 1 <= chance) {
      DestroyBridge(b);
      fell = true;
    }
  }
  if (!fell) return;
  // The bridge is part of the map picture: redrawing the window alone would leave it standing.
  g_combatPresenter->RebuildMapPicture();
  g_combatPresenter->DrawSituationMap();
  Presenter().RedrawMap();
}

bool BombMayHit(const UnitRecord* u) {
  if (u->state == UNIT_OFF_MAP || (u->classFlags & CLASS_UAV) != 0) return false;
  if ((TypeOfUnit(u).typeFlags7 & kTypeExcludedFromBombs) != 0) return false;
  // A helicopter on the ground can be bombed, one in the air cannot.
  return !(IsHelicopter(u) && u->altitude > 0);
}

}  // namespace

// A restriction counts only when both its flag and its value are set, and those that count must
// all be met. With none set, every target is allowed.
int AirTargetAllowed(const UnitRecord* f, const UnitRecord* t) {
  const bool byUnit = (f->flags2 & FLAGS2_PRIORITY_TARGET) != 0 && f->priorityTarget != nullptr;
  const bool byRange = (f->flags2 & FLAGS2_TRP_PRIORITY) != 0 && f->dfTrpRadius != 0;
  const bool byClass = (f->flags2 & FLAGS2_PRIORITY_TYPE) != 0 && f->priorityTargetType != 0;
  if (byUnit && f->priorityTarget != t) return 0;
  // Compared with a squared distance, so dfTrpRadius holds the square of the radius.
  if (byRange && SquaredUnits(f->dfTrpPoint, t->position) > f->dfTrpRadius) return 0;
  if (byClass && (t->classFlags & f->priorityTargetType) == 0) return 0;
  return 1;
}

// The chance of a crew to fire at a strike aircraft, built by subtraction from 85. A foot team in
// a moving carrier has 65 - 50 = 15; a vehicle on the move has 55, and in woods 50. Unlike
// AirDefenceFireChance, it also asks for a line of sight in woods and towns.
int AircraftExposure(const UnitRecord* f, const UnitRecord* aircraft) {
  if (f == nullptr) return 0;
  int chance = 85;
  const bool carried = (f->carryState & CARRY_CARRIED) != 0;
  PackedPoint position = f->position;
  if (IsFootUnit(f)) {
    if (carried) {
      const UnitRecord* c = f->carrier;
      if (!InPlay(c) || (c->classFlags & CLASS_AIRCRAFT) != 0) return 0;
      chance = 65;
      if (IsMoving(c)) chance -= 50;
      if (PinnedOrSuppressed(c)) chance -= 70;
      // Smoke, woods, town and sight are then read where the carrier stands.
      position = c->position;
    } else {
      if (f->state == UNIT_OFF_MAP) return 0;
      if (IsMoving(f)) chance -= 30;
      if (PinnedOrSuppressed(f)) chance -= 70;
    }
  } else {
    // Only foot units may fire while carried.
    if (carried) return 0;
    if (IsMoving(f)) chance -= 30;
    if (PinnedOrSuppressed(f)) chance -= 50;
  }
  const TerrainCell cell = CellBitsAt(position);
  if ((cell & CELL_SMOKE) != 0) {
    if (ThermalAgainst(f, aircraft) == 0 || (cell & CELL_THERMAL_SMOKE) != 0) return 0;
    chance -= 50;
  }
  // Woods and town are two rules, and a cell with both takes both. Each asks for a sight of the
  // aircraft, town not for infantry on foot.
  const bool woods = (cell & CELL_WOODS) != 0;
  const bool town = (cell & CELL_TOWN) != 0;
  if ((woods || (town && (carried || !IsFootUnit(f)))) &&
      AdjacentCellSight(ThermalAgainst(f, aircraft), position, aircraft) == 0)
    return 0;
  if (woods) chance -= 5;
  if (town) chance -= 5;
  return chance != 0 ? std::max(chance, 5) : 0;
}

// Sorts one roll by the three thresholds of the weapon's row. With a row of 20, 50 and 80, say, a
// roll of 15 gives 0, 40 gives 1, 65 gives 2 and 81 gives 3. Without a weapon or its air-defence
// record, row 0 is used.
int AircraftHitOutcome(const WeaponRecord* w) {
  const int d = Random(100) + 1;
  int row = 0;
  int aawpId = 0;
  if (w != nullptr && w->aawp != nullptr) {
    // Rows outside the table read its nearest row.
    row = std::clamp<int>(w->aawp->modifiers[2], 0, 3);
    aawpId = w->aawp->id;
  }
  const int* t = AIRCRAFT_HIT_THRESHOLDS[row];
  int outcome = 2;
  if (d <= t[0])
    outcome = 0;
  else if (d <= t[1])
    outcome = 1;
  else if (d > t[2])
    outcome = 3;
  if (outcome == 3 && aawpId == 1012) outcome = 2;
  // The second roll is made only for outcome 3 with this id, and only a 0 lowers the result.
  if (outcome == 3 && aawpId == 1013 && Random(100) == 0) outcome = 2;
  return outcome;
}

// The caller owns the result and must release it with FreeStrikeAircraft. Nothing here links it
// into a force's unit list. A bad force, a null sortie or failed memory gives null.
UnitRecord* NewStrikeAircraft(int force, AirSortieRecord* s) {
  if (!ForceIndexValid(force) || s == nullptr) return nullptr;
  UnitRecord* a = new (std::nothrow) UnitRecord{};
  if (a == nullptr) return nullptr;
  a->elements = 1;
  a->flags2 = FLAGS2_VISIBLE | FLAGS2_MOVING;
  a->force = static_cast<uint8_t>(force);
  a->pin = s->pin;
  a->originPin = s->pin;
  a->state = UNIT_ON_MAP;
  a->personnel = 2;  // its weight
  // Force 3 gives marker 10.
  a->typeId = static_cast<int16_t>(force + kAircraftMarkerBase);
  a->nameIndex = s->aircraftType;
  a->position = s->target;
  PlaceUnitSymbol(a, a->position);
  a->classFlags = CLASS_AIRCRAFT;
  // Sight is cut to the present visual range when that is shorter; the thermal range below works
  // likewise.
  a->visibleRange = std::min(g_sqRange6000, g_maxVisualRange);
  a->thermalVisibleRange = std::min(g_sqRange6000, g_maxThermalRange);
  NoteUnitChanged(a);
  a->altitude = ALTITUDE_NOE;
  UpdateUnitElevation(a);
  a->roeMask = g_forces[force].defaultRoeMask;
  return a;
}

void FreeStrikeAircraft(UnitRecord* a) {
  if (a == nullptr) return;
  // Must come before the delete, as it needs the record still alive.
  ClearUnitReferences(a);
  delete a;
}

// An enemy aircraft in flight is preferred, out to g_sqRange1000. Failing that, the nearest
// hostile unit within g_sqRange500 that is neither a UAV nor in smoke is taken. A find moves the
// sortie's target, its aim and the aircraft onto the unit; with none, all three stay as they were.
UnitRecord* ChooseStrikeTarget(UnitRecord* aircraft, AirSortieRecord* s) {
  UnitRecord* t = NearestEnemyAircraft(aircraft, s->target);
  if (t == nullptr)
    t = NearestOtherForceUnit(aircraft, s->target, g_sqRange500, [](const UnitRecord* u) {
      return (u->classFlags & CLASS_UAV) == 0 && !InSmoke(u->position);
    });
  if (t != nullptr) {
    s->target = t->position;
    s->aim = t->position;
    aircraft->position = t->position;
    NoteUnitChanged(aircraft);
  }
  return t;
}

// The order matters: units are spotted first, air-defence weapons fire next, and small arms only
// if the aircraft has survived those. Returns 1 if it is still alive, else 0.
int AircraftArrival(UnitRecord* aircraft) {
  SpotFromAircraft(aircraft);
  int alive = 1;
  GroundFireAtAircraft(aircraft, &alive);
  if (alive != 0) SmallArmsFireAtAircraft(aircraft, &alive);
  return alive;
}

void RunAirStrike(int force, AirSortieRecord* s) {
  if (s == nullptr) return;
  UnitRecord* aircraft = NewStrikeAircraft(force, s);
  if (aircraft == nullptr) return;
  FirePresenter& show = Presenter();
  // Looked up before the target is chosen, because ChooseStrikeTarget may move s->target away from
  // the bridge.
  BridgeRecord* bridge = g_bridges != nullptr ? BridgeAtPoint(s->target) : nullptr;
  UnitRecord* target = ChooseStrikeTarget(aircraft, s);
  // A unit of the aircraft class keeps its place as target; any other gives way to the bridge.
  if (bridge != nullptr && target != nullptr && (target->classFlags & CLASS_AIRCRAFT) == 0) {
    // The bridge is attacked instead of the unit.
    s->target = bridge->point;
    s->aim = bridge->point;
    aircraft->position = bridge->point;
    target = nullptr;
  }
  PlaceUnitSymbol(aircraft, aircraft->position);
  show.InvalidateFrame(aircraft);
  show.ScrollTo(aircraft->position);
  show.DrawUnit(aircraft);
  show.PlaySound(s->aircraftType == kHeavyAircraftType ? kSoundHeavyAircraft : kSoundAircraft);
  FlashUnit(aircraft, 5);

  g_strikeDamage = 0;
  const int alive = AircraftArrival(aircraft);
  s->damagePoints = static_cast<int16_t>(s->damagePoints + g_strikeDamage);
  if (alive != 0) show.DrawUnit(aircraft);

  const AbortReport report{force, s->aircraftType};
  bool exists = true;
  // Six points or a shot-down aircraft cost the sortie, exactly five only turn it back. A sortie
  // that arrives with 2 points and takes 3 more aborts but survives.
  if (alive == 0 || s->damagePoints >= 6) {
    // A lost sortie shows only its letter over the aircraft.
    show.FlashLetter('A', aircraft, kLostLetterTicks);
    DeleteAirSortie(s);
    exists = false;
    // Only an aircraft that outlived the fire is reported as turned back.
    if (alive != 0) ReportStrikeAborted(report);
  } else if (s->damagePoints == 5) {
    EndAirMission(s);
    ReportStrikeAborted(report);
  } else if (IsEnemyAircraft(target)) {
    AirToAirCombat(aircraft, s, target);
    // A roll of 5 or less loses the sortie after the fight, whatever became of the target.
    if (Random(100) + 1 > 5) {
      EndAirMission(s);
    } else {
      DeleteAirSortie(s);
      exists = false;
    }
  } else if (target != nullptr || bridge != nullptr) {
    // Bombs end the sortie for good, hit or miss, so it is not put back on alert.
    DropBombs(force, s, 1);
    DeleteAirSortie(s);
    exists = false;
  } else if (Random(100) + 1 > 10) {
    EndAirMission(s);
  } else {
    DeleteAirSortie(s);
    exists = false;
  }
  // A deleted sortie must not be touched, hence the flag. The division drops the remainder, so 5
  // points become 2 and 1 becomes 0.
  if (exists) s->damagePoints = static_cast<int16_t>(s->damagePoints / 2);
  show.InvalidateFrame(aircraft);
  // Freed after its frame is invalidated, which needs the record, and before the map is redrawn
  // without it.
  FreeStrikeAircraft(aircraft);
  show.RedrawMap();
}

void EndAirMission(AirSortieRecord* s) {
  if (s == nullptr) return;
  // Taken before arrivalTime is cleared below; the difference is in seconds, so 1800 gives 30
  // minutes.
  const int minutesLeft = (s->arrivalTime - g_gameClock) / 60;
  s->active = 0;
  s->computerMark = 0;
  s->arrivalTime = 0;
  // With 30 minutes left and 20 of air alert, 10 remain, so the sortie is delayed with
  // groundAlertMinutes at the full 30. With 20 or fewer left it goes straight to air alert.
  if (minutesLeft - s->airAlertMinutes > 0) {
    s->alertState = AIR_ALERT_DELAYED;
    s->initialAlertState = AIR_ALERT_DELAYED;
    s->groundAlertMinutes = static_cast<int16_t>(minutesLeft);
  } else {
    s->alertState = AIR_ON_AIR_ALERT;
  }
}

void DeleteAirSortie(AirSortieRecord* s) {
  // The pointer is dead after this; RunAirStrike clears its exists flag with each call.
  FreeAirSortie(s);
}

void DisperseBombAim(AirSortieRecord* s) {
  // Scatter grows with damage: 21 for none, 251 for 1 or 2 points, 501 from 3 on.
  const int r = s->damagePoints <= 0 ? 21 : s->damagePoints <= 2 ? 251 : 501;
  // At least 1, so a map scale of 0 cannot cause a division by zero.
  const int metres = std::max<int32_t>(1, g_metersPerUnit);
  // The cut to whole map units favours the target point: at 50 m per unit an offset of 20 m gives
  // 0 and one of 120 m gives 2.
  const int dv = RandomSigned(r) / metres;
  const int dh = RandomSigned(r) / metres;
  s->aim.v = static_cast<int16_t>(s->target.v + dv);
  s->aim.h = static_cast<int16_t>(s->target.h + dh);
}

void DropBombs(int force, AirSortieRecord* s, int applyLossesNow) {
  Presenter().CollapseStack();
  // Must precede the burst and the effects, since both use the scattered aim and not the target.
  DisperseBombAim(s);
  char line[kMaxTextLength + 1] = {};
  ForceColourName(line, force);
  AppendSpace(line);
  AppendTextById(line, 1000, s->aircraftType);
  AppendTextById(line, 0, kTextAerialBomb);
  Presenter().ReportLine(line);
  ShowBurstAt(s->aim, kSoundBombs);
  ApplyBombEffects(s, applyLossesNow);
  Presenter().RedrawMap();
}

void ApplyBombEffects(AirSortieRecord* s, int applyLossesNow) {
  g_bombFlashPoint = PackedPoint{};
  ServeCombatEvents();
  if (g_bridges != nullptr) BombBridges(s);
  AreaStrike strike;
  EffectTables tables = BombTables(s);
  // One AreaStrike serves all eight forces, and is attached before the first unit is tested.
  tables.strike = &strike;
  for (int force = 1; force <= 8; ++force) {
    int any = 0;
    // Given to both passes below, so the direct one and StrikeWhatCameUnder apply the same rule
    // about who is in reach.
    const auto reaches = [&](const UnitRecord* u) {
      return BombMayHit(u) && DistanceMeters(u->position, s->aim) <= s->bombRadius;
    };
    const auto effect = [&](UnitRecord* u) {
      // Riders on a tank take their effect before the tank itself does, and an effect on either
      // marks the force for losses.
      if ((u->classFlags & CLASS_TANK) != 0 && (u->carryState & CARRY_CARRYING) != 0 &&
          RidersTakeEffect(u, tables) != 0)
        any = 1;
      if (UnitEffect(u, tables) != 0) any = 1;
    };
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (reaches(u) && strike.Strikes(u)) effect(u);
    strike.StrikeWhatCameUnder(force, reaches, effect);
    ServeCombatEvents();
    // Losses are taken force by force, after both passes, and only if the caller asked for them
    // and something was affected.
    if (applyLossesNow == 1 && any != 0) ApplyStepLosses(force, 0);
  }
}

// Tests neither the radius nor BombMayHit, so the caller must have settled that the unit is in
// reach.
int BombEffectOnUnit(AirSortieRecord* s, UnitRecord* u) {
  if (s == nullptr || u == nullptr) return 0;
  return UnitEffect(u, BombTables(s));
}
