/*
 * Works out a shot's hit percentage and penetration from the weapon's range table, then rolls the
 * hit and turns it into casualties, lost elements or damage. The chance, penetration and aspect
 * functions only read the records; ApplyHit takes hit and kill as finished percentages and, with
 * the functions after it, changes the target. Men are taken off at once, while element losses
 * mostly gather in pendingLosses. Pinning clears a unit's target, which HitChance reads for the
 * same-target bonus.
 */
#include "combat/hit_chance.h"

#include <cmath>

#include "combat/air_strikes.h"
#include "combat/direct_fire.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/movement.h"
#include "combat/unit_losses.h"
#include "combat/visibility.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/place_index.h"
#include "toolbox/random.h"

namespace {

enum Column { kHitColumn, kPenetrationColumn };

int RowValue(const RangeRow& row, Column column) {
  return column == kHitColumn ? row.hitPercent : row.penetration;
}

// The last row a weapon uses: a table of fewer than six rows leaves the rest at range 0.
int LastUsedRow(const RangeRow* rows) {
  int last = 5;
  while (last > 0 && rows[last].range == 0) --last;
  return last;
}

// The six-row lookup shared by hit chance and penetration: exact rows as they stand, linear
// interpolation in single precision truncated toward zero between them (below the first row on
// the line through rows 0 and 1), 0 beyond the last. Only the rows the weapon uses are read: an
// unused row's range 0 would otherwise match a distance of 0 and give its 0, so that units at
// one point could never hit each other.
int RangeTableValueAtMeters(const WeaponRecord* w, double r, Column column) {
  const RangeRow* rows = w->rangeTable;
  const int last = LastUsedRow(rows);
  if (r == rows[0].range) return RowValue(rows[0], column);
  if (r == rows[last].range) return RowValue(rows[last], column);
  // With a single used row this loop never runs, so only that row's exact range gives a value.
  for (int i = 1; i <= last; ++i) {
    if (r == rows[i].range) return RowValue(rows[i], column);
    if (r < rows[i].range) {
      const int low = RowValue(rows[i - 1], column);
      const int high = RowValue(rows[i], column);
      // Two rows at one range would divide by zero; the later row stands.
      if (high == low || rows[i].range == rows[i - 1].range) return high;
      // Between 500 m at 80 and 600 m at 55 the slope is -0.25: 550 m adds -12.5, truncated to
      // -12, and gives 68; 460 m, below the first row, gives 90.
      const float q =
          static_cast<float>(high - low) / static_cast<float>(rows[i].range - rows[i - 1].range);
      return low + static_cast<int>(std::trunc(q * (r - rows[i - 1].range)));
    }
  }
  return 0;
}

int RangeTableValue(const WeaponRecord* w, double squaredRange, Column column) {
  return RangeTableValueAtMeters(w, SquaredToMeters(squaredRange), column);
}

}  // namespace

int RangeTableHitAtMeters(const WeaponRecord* w, int meters) {
  return w == nullptr ? 0 : RangeTableValueAtMeters(w, meters, kHitColumn);
}

int RangeTablePenetrationAtMeters(const WeaponRecord* w, int meters) {
  return w == nullptr ? 0 : RangeTableValueAtMeters(w, meters, kPenetrationColumn);
}

int HitChance(int mode, const WeaponRecord* w, const UnitRecord* f, const UnitRecord* t, double d) {
  if (w == nullptr || f == nullptr || t == nullptr) return 0;
  if ((w->weaponFlags & WEAPON_NOT_WHILE_MOVING) != 0 && IsMoving(f)) return 0;
  if ((w->weaponFlags & WEAPON_FIXED_FORWARD) != 0 && !InFixedMountArc(f, t)) return 0;
  int hit = RangeTableValue(w, d, kHitColumn);
  // No bonus below can revive a shot the table rules out.
  if (hit <= 0) return 0;
  const bool singleShot = (w->weaponFlags & WEAPON_SINGLE_SHOT) != 0;
  // Scoring grants the bonus as if the target were already taken, but a single-shot weapon gets it
  // only for the target the firer holds.
  if (f->target == t || (mode == 1 && !singleShot)) hit += w->sameTargetBonus;
  // Single-shot weapons skip the posture, ground, movement and pinning modifiers.
  if (singleShot) return hit < 0 ? 0 : hit;

  const bool footTarget = IsFootUnit(t);
  // Foot units gain from halting or digging in whatever side the shot comes from, other targets
  // only toward their front.
  if ((t->posture == POSTURE_HALTED || t->posture == POSTURE_DUG_IN) &&
      (footTarget || FacesTowardFirer(f, t))) {
    hit += TypeOfUnit(t).haltedModifier;
    // Comes on top of haltedModifier: a chance of 60 with a modifier of -10 ends at 30.
    if (t->posture == POSTURE_DUG_IN) hit -= 20;
  }
  // An aircraft target skips targetMovingModifier along with the ground modifiers.
  if ((t->classFlags & CLASS_AIRCRAFT) == 0) {
    const TerrainCell cell = CellBitsAt(t->position);
    if ((cell & CELL_WOODS) != 0) hit += w->coverModifier;
    if ((cell & CELL_SMOKE) != 0) hit += w->coverModifier;
    if ((cell & CELL_TOWN) != 0) hit += w->townModifier;
    if (IsMoving(t)) hit += w->targetMovingModifier;
    // Rough ground counts only where neither woods nor town already does; a coverModifier of -15
    // at share 0.3 adds -4.
    if ((cell & (CELL_WOODS | CELL_TOWN)) == 0) {
      static constexpr double kRoughShare[5] = {0.0, 0.0, 0.3, 0.6, 0.8};
      const int terrain = TerrainClassOf(cell);
      if (terrain >= TERRAIN_CLASS_ROUGH2 && terrain <= TERRAIN_CLASS_ROUGH4)
        hit += static_cast<int>(std::trunc(w->coverModifier * kRoughShare[terrain]));
    }
  }
  if (IsMoving(f)) hit += w->firerMovingModifier;
  if (IsPinned(f)) hit += TypeOfUnit(f).pinnedFireModifier;
  if (footTarget) hit += w->infantryModifier;
  return hit < 0 ? 0 : hit;
}

int PenetrationAtRange(const WeaponRecord* w, double d) {
  return w == nullptr ? 0 : RangeTableValue(w, d, kPenetrationColumn);
}

int TargetAspect(const UnitRecord* f, const UnitRecord* t) {
  int a = Bearing(t->position, f->position) - 45 * t->facing;
  // The remainder keeps its sign, hence the step below: bearing 10 with facing 7 (315 degrees)
  // gives -305, then 55, a side hit. Angles past 180 fold back, so left and right count alike.
  a %= 360;
  if (a < 0) a += 360;
  if (a > 180) a = 360 - a;
  if (a <= 30) return 1;
  if (a <= 150) return 2;
  return 3;
}

int FacesTowardFirer(const UnitRecord* f, const UnitRecord* t) {
  const int s = DirectionSector(ORDER_MOVE, t->position, f->position);
  const int facing = t->facing & 7;
  // Adding 7 steps one sector back without going negative: facing 0 accepts sectors 7, 0 and 1.
  return s == facing || s == ((facing + 1) & 7) || s == ((facing + 7) & 7) ? 1 : 0;
}

void ApplyHit(UnitRecord* f, UnitRecord* t, const WeaponRecord* w, int hit, int kill,
              int immediate) {
  if (t == nullptr) return;
  // Stands before the hit roll, so a miss also sets the helicopter fleeing.
  if (IsHelicopter(t) && (t->sop.word1 & SOP_EVASIVE_ACTION) != 0) HelicopterEvasion(f, t);
  if (hit > 99) hit = 99;
  // The roll runs from 1 to 100, so with the cap at 99 a roll of 100 misses.
  if (Random(100) + 1 > hit) return;
  t->flags4 |= FLAGS4_HIT | FLAGS4_CONTACT;
  t->suppression = CappedCount(t->suppression + 1);

  // Personnel hit by a known weapon are settled in this block; kill and immediate play no part.
  if (IsPersonnelType(t) && w != nullptr) {
    if ((w->weaponFlags & WEAPON_SINGLE_SHOT) != 0) {
      InflictSingleCasualty(t);
      return;
    }
    const int draw = Random(100);
    // One draw is held against the thresholds in order and the first that reaches it decides, from
    // 80 percent at index 0 down to 10 at index 7. With thresholds starting 5, 15, a draw of 9
    // counts as 10 and costs 70 percent. If none reaches it, the hit costs no men.
    for (int i = 0; i < 8; ++i) {
      if (static_cast<int8_t>(w->casualtyThresholds[i]) >= draw + 1) {
        InflictCasualties(f, t, w, (8 - i) * 10);
        break;
      }
    }
    return;
  }

  const bool fragile = (t->classFlags & (CLASS_HELICOPTER | CLASS_INDIRECT_FIRE)) != 0;
  bool killed = false;
  if (!IsAirborne(t)) {
    // On the ground 95 hits in 100 kill whatever the kill argument says; it counts only for
    // airborne helicopters and UAVs.
    killed = Random(100) + 1 > 5;
  } else {
    const int draw = Random(100);
    if ((t->classFlags & (CLASS_HELICOPTER | CLASS_UAV)) != 0) {
      killed = draw + 1 <= kill;
    } else {
      const bool guidedSam = w != nullptr && w->aawp != nullptr && w->aawp->modifiers[3] == 1;
      // The chance in 100 that the hit goes on to AircraftHitOutcome, the only way to a kill here;
      // other results add to the global g_strikeDamage, not to the target's record.
      const int threshold = guidedSam ? 75 : 30;
      if (draw + 1 > threshold) {
        g_strikeDamage += 1;
      } else {
        switch (AircraftHitOutcome(w)) {
          case 0:
            g_strikeDamage += 2;
            break;
          case 1:
            g_strikeDamage += 3;
            break;
          case 2:
            g_strikeDamage += 5;
            break;
          default:
            killed = true;
            break;
        }
      }
    }
  }
  if (!killed) {
    Presenter().FlashLetter('H', t, 25);
    return;
  }
  ShowHitEffect(t);
  const int draw = Random(100);
  // Draws 0 to 10, eleven in a hundred, turn a kill into a damage roll, but not for helicopters or
  // indirect-fire units.
  if (!fragile && draw <= 10) {
    VehicleDamageRoll(t);
    return;
  }
  if (immediate == 0) {
    t->pendingLosses = CappedCount(t->pendingLosses + 1);
  } else if (t->elements < 2) {
    SuppressUnit(t, 1);
    // Cargo takes its losses before the carrier is destroyed, while carryState can still be read.
    if ((t->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0)
      CargoLossesFromCarrierLoss(t, t->elements, 50);
    DestroyUnit(t);
  } else {
    LoseElements(t, 1);
  }
}

void InflictCasualties(UnitRecord* f, UnitRecord* t, const WeaponRecord* w, int p) {
  if (t == nullptr) return;
  // Digging in cuts the share to three tenths: 80 percent becomes 24.
  if (IsDugIn(t)) p = static_cast<int>(p * 0.3);
  const float c = static_cast<float>(t->personnel) * static_cast<float>(p) / 100.0f;
  // Fractions round to the nearest man, but a loss above zero costs at least one: 9 men at 24
  // percent lose 2 (2.16), at 3 percent 1 (0.27).
  int count = (c > 0.0f && c < 1.0f) ? 1 : static_cast<int>(std::floor(c + 0.5f));
  // A maxCasualtiesPerHit of 0 means no cap.
  if (f != nullptr && w != nullptr && w->maxCasualtiesPerHit != 0 && w->maxCasualtiesPerHit < count)
    count = w->maxCasualtiesPerHit;
  if (count < t->personnel) {
    t->personnel = static_cast<int16_t>(t->personnel - count);
  } else {
    t->personnel = 0;
    // With no men left, all the unit's elements are lost together.
    t->pendingLosses = CappedCount(t->pendingLosses + t->elements);
  }
  ShowHitEffect(t);
}

void InflictSingleCasualty(UnitRecord* t) {
  if (t == nullptr) return;
  if (t->personnel < 2) {
    t->personnel = 0;
    t->pendingLosses = CappedCount(t->pendingLosses + t->elements);
  } else {
    t->personnel = static_cast<int16_t>(t->personnel - 1);
  }
  ShowHitEffect(t);
}

void SuppressUnit(UnitRecord* u, int spread) {
  if (u == nullptr) return;
  u->target = nullptr;
  // Holds the clock time at which pinning ends, not a duration: at clock 1000 it becomes 1060 to
  // 1119.
  u->pinnedTimer = static_cast<int16_t>(g_gameClock + 60 + Random(60));
  if (IsPersonnelType(u)) {
    static constexpr int kPushSeconds[WEAPON_SLOTS] = {15, 10, 10, 15, 15};
    for (int e = 0; e < u->elements && e < MAX_ELEMENTS; ++e) {
      for (int s = 0; s < WEAPON_SLOTS; ++s) {
        int16_t& ready = u->reloadReadyAt[s][e];
        // A slot still reloading waits longer, a ready one is held for 15: at clock 1000, slot 1
        // due at 1004 moves to 1014, and one due at 990 to 1015.
        ready =
            static_cast<int16_t>(ready > g_gameClock ? ready + kPushSeconds[s] : g_gameClock + 15);
      }
    }
    // Only personnel lose their orders; other units are pinned but keep them.
    u->orderCount = 0;
    if (InPlay(u) && u->posture == POSTURE_MOVING) {
      u->posture = POSTURE_HALTED;
      Presenter().RefreshUnitSymbol(u);
      Presenter().DrawUnit(u);
      UpdateUnitVisibility(u);
    }
  }
  if (spread && InPlay(u) && ForceIndexValid(u->force)) {
    const int32_t near = g_sqRange50;
    const PackedPoint at = u->position;
    const auto within = [&](int h, int v) {
      return SquaredDistance(at, PackedPoint{int16_t(v), int16_t(h)}) <= near;
    };
    ForEachUnitNear(u->force, WithinDistance{at.h, at.v, near}, within, [&](UnitRecord* o) {
      // Passing 0 stops the spread here; otherwise two neighbours would pin each other without
      // end.
      if (o != u && o->typeId == u->typeId && InPlay(o)) SuppressUnit(o, 0);
      return true;
    });
  }
}

void HelicopterEvasion(UnitRecord* f, UnitRecord* h) {
  if (f == nullptr || h == nullptr) return;
  if ((h->sop.word1 & SOP_EVASIVE_ACTION) == 0 || h->altitude == 0) return;
  const int s = DirectionSector(ORDER_MOVE, h->position, f->position);
  // The distance in map units: 60 at 50 m a unit.
  const int dist = 3000 / (g_metersPerUnit == 0 ? 1 : g_metersPerUnit);
  // Away from the firer: the opposite of the sector the firer lies in (0 north, clockwise).
  static constexpr int kDh[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  // A firer in sector 2, east, gives -1 and 0, so the flight goes due west. Diagonal sectors move
  // the full distance on both axes.
  static constexpr int kDv[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  int h2 = h->position.h + kDh[s] * dist;
  int v2 = h->position.v + kDv[s] * dist;
  // Only an axis that moves is clamped. The inner max keeps the upper bound from falling below the
  // lower, which std::clamp does not allow.
  if (kDh[s] != 0)
    h2 = std::clamp(h2, g_mapInnerRect.left + 1,
                    std::max(g_mapInnerRect.left + 1, g_mapInnerRect.right - 1));
  if (kDv[s] != 0)
    v2 = std::clamp(v2, g_mapInnerRect.top + 1,
                    std::max(g_mapInnerRect.top + 1, g_mapInnerRect.bottom - 1));
  // Old orders go first, so that the escape does not wait behind them.
  h->orderCount = 0;
  SetUnitAltitude(h, ALTITUDE_NOE);
  AddMoveOrder(0, h, ORDER_MOVE, PackedPoint{static_cast<int16_t>(v2), static_cast<int16_t>(h2)},
               0);
}
