/*
 * Resolves a charge going off, from its flash and dust to the losses. DetonateCharge runs the
 * animation, the effect and then the item's removal; a failed DisarmBombAt ends in the same
 * sequence. ApplyBlast rolls for bridges under the item, then goes through the forces one by one,
 * with BlastEffectOnUnit turning distance and protection into a percentage. Destroyed elements are
 * noted in pendingLosses, and ApplyStepLosses runs once a force has been gone through.
 */
#include "combat/blasts.h"

#include <algorithm>
#include <cmath>

#include "combat/area_strike.h"
#include "combat/bridges.h"
#include "combat/bursts.h"
#include "combat/cargo.h"
#include "combat/combat_phase.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/smoke_clouds.h"
#include "combat/unit_losses.h"
#include "gamedata/map_scale.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "toolbox/random.h"

PackedPoint g_lastBlastLetterPoint = {0, 0};

namespace {

constexpr int kBlastSound = 29563;
constexpr int kDisarmSound = 3001;
constexpr int kDisarmFailedSound = 3009;
constexpr int kFlashes = 7;
constexpr int kFlashTicks = 5;
constexpr int kBlastHoldTicks = 45;
constexpr int kDustSeconds[2] = {120, 180};
constexpr int kImmuneClass = 99;
constexpr int kDugInClass = 4;
constexpr uint16_t kGroupInBlast = GROUP2_UNDER_FIRE;  // task group flags2
constexpr int kBridgeSurvivesFrom = 96;     // Random(100) + 1 below this destroys (95 %)
constexpr int kDamageRollBelow = 11;        // a second draw below this damages, else kills

ShortRect SquareRound(PackedPoint c, int side) {
  const int half = side / 2;
  return ShortRect{int16_t(c.v - half), int16_t(c.h - half), int16_t(c.v + half),
                   int16_t(c.h + half)};
}

bool Visible(const UnitRecord* u) {
  return (u->flags2 & FLAGS2_VISIBLE) != 0;
}

bool AtLetterPoint(const UnitRecord* u) {
  return PointsEqual(u->position, g_lastBlastLetterPoint) != 0;
}

// The effect in % of a blast of radius r at distance d on protection class k; negative when the
// unit is out of reach. Each band is tested before its slope is used, so a zero radius never
// divides.
float BlastEffect(int k, float d, float r) {
  // Classes 0 and 1 feel the blast out to r. With r = 100 and d = 75, class 0 takes 100 - 25 * 2 =
  // 50 %, and class 1, whose full band ends at 25, takes 100 - 50 * 1.33 = 33 %. At d = r the
  // result is 0, which still counts as reached, unlike the negative value.
  if (k == 0 || k == 1) {
    const float full = k == 0 ? r / 2 : r / 4;
    if (d <= full) return 100.0f;
    if (d > r) return -1.0f;
    return 100.0f - (d - full) * (100.0f / (r - full));
  }
  // Classes 2 to 5 are reached only to half the radius, with full effect within an eighth of it: r
  // = 100 and d = 30 give 100 - 17.5 * 2.67 = 53 %.
  if (k >= 2 && k <= 5) {
    if (d > r / 2) return -1.0f;
    if (d <= r / 8) return 100.0f;
    return 100.0f - (d - r / 8) * (100.0f / (r / 2 - r / 8));
  }
  return -1.0f;
}

// Suppression rises on each call, but the letter is shown only for a visible unit away from the
// last letter's point. The constant 1 lets BlastEffectOnUnit return this call as its own answer.
int Pin(UnitRecord* u) {
  if (Visible(u) && !AtLetterPoint(u)) {
    Presenter().FlashLetter('S', u, 15);
    g_lastBlastLetterPoint = u->position;
  }
  u->suppression = CappedCount(u->suppression + 1);
  return 1;
}

}  // namespace

// An itemValue of 50 at 30 metres to the map unit gives 100 / 30 = 3.33, cut to 3. A scale of 0
// gives 0 instead of a division by zero.
int BlastDiameter(const UnitRecord* item) {
  if (g_metersPerUnit == 0) return 0;
  const float d = 2.0f * float(item->itemValue) / float(g_metersPerUnit);
  return int(d);
}

// The item stays in play until ApplyBlast is done, because its position and itemValue are read
// throughout; ApplyBlast skips it as a target.
void DetonateCharge(UnitRecord* item, UnitRecord* carrier) {
  if (item == nullptr) return;
  ShowBlastAnimation(item);
  ApplyBlast(item, carrier);
  Presenter().InvalidateFrame(item);
  RemoveUnitFromPlay(item, 0);
  Presenter().RedrawMap();
}

void DisarmBombAt(UnitRecord* unit, PackedPoint point) {
  // A charge is disarmed only by hand: a unit that did not reach it (an obstacle dropped its
  // approach) does nothing.
  if (unit == nullptr || !PointsEqual(unit->position, point)) return;
  UnitRecord* item = nullptr;
  for (int f = 1; f < FORCE_SLOTS && item == nullptr; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr && item == nullptr; u = u->next)
      if ((u->classFlags & CLASS_ITEM) != 0 && u->state != UNIT_OFF_MAP &&
          PointsEqual(u->position, point))
        item = u;
  if (item == nullptr) return;
  const int r = Random(100);
  FirePresenter& show = Presenter();
  show.ScrollTo(item->position);
  show.DrawUnit(item);
  show.PlaySound(kDisarmSound);
  show.FlashUnit(item, 5);
  if (r + 1 > 1) {
    RemoveUnitFromPlay(item, 0);
    return;
  }
  show.Delay(20);
  show.PlaySound(kDisarmFailedSound);
  show.Delay(15);
  int wreck = 0;
  if (AddWreckMarker(item, &wreck) != 0) show.DrawWreck(wreck, item->position);
  DetonateCharge(item, nullptr);
}

void ShowBlastAnimation(UnitRecord* item) {
  FirePresenter& show = Presenter();
  show.WaitSound();  // an effect still sounding ends before the blast's own
  if (PointInRect(item->position, g_mapRect) != 0) show.ScrollTo(item->position);
  show.SoundAsync(kBlastSound);
  const int d = BlastDiameter(item);
  ShortRect rect = SquareRound(item->position, d);
  rect.top = std::max(rect.top, g_mapInnerRect.top);
  rect.left = std::max(rect.left, g_mapInnerRect.left);
  rect.bottom = std::min(rect.bottom, g_mapInnerRect.bottom);
  rect.right = std::min(rect.right, g_mapInnerRect.right);
  show.BlastFlash(item->position, d, rect, (rect.right - rect.left) / 2, kFlashes, kFlashTicks);
  // The dust is a smoke cloud added to the game and not just a picture, so leaving out the
  // animation would leave out the cloud too.
  SalvoDescription dust = SquareSheaf(item->position, d);
  dust.smokeMinimum = kDustSeconds[0];
  dust.smokeMaximum = kDustSeconds[1];
  AddSmokeCloud(dust, 0, nullptr);
  show.Delay(kBlastHoldTicks);
  show.WaitSound();
}

void ApplyBlast(UnitRecord* item, UnitRecord* carrier) {
  g_lastBlastLetterPoint = PackedPoint{0, 0};
  ServeCombatEvents();
  // A side below 2 would halve to 0 and leave a square with no extent. The square only preselects
  // units; BlastEffect then decides by the distance in metres.
  const ShortRect square = SquareRound(item->position, std::max(2, BlastDiameter(item)));
  if (g_bridges != nullptr) BlastDestroysBridges(item);
  AreaStrike strike;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    bool any = false;
    const auto reaches = [&](const UnitRecord* u) {
      if (u == item || u->state == UNIT_OFF_MAP || (u->classFlags & CLASS_UAV) != 0) return false;
      if (IsHelicopter(u) && u->altitude != ALTITUDE_LANDED && u != carrier) return false;
      return PointInRect(u->position, square) != 0;
    };
    const auto effect = [&](UnitRecord* u) {
      // A tank's riders are dealt with before the tank, since a tank destroyed outright sets its
      // cargo down and they would no longer be found aboard. The call stands left of || so that it
      // runs even when any is already true.
      if ((u->classFlags & CLASS_TANK) != 0 && (u->carryState & CARRY_CARRYING) != 0)
        any = BlastOnCarrier(item, u) != 0 || any;
      any = BlastEffectOnUnit(item, u) != 0 || any;
    };
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (reaches(u) && strike.Strikes(u)) effect(u);
    strike.StrikeWhatCameUnder(f, reaches, effect);
    ServeCombatEvents();
    if (any) ApplyStepLosses(f, 0);
  }
}

// A unit inside the square but beyond its class's reach is still marked as in the blast, then
// returns 0. Only the immune class leaves before the marks are set.
int BlastEffectOnUnit(UnitRecord* item, UnitRecord* u) {
  const float d = float(DistanceMeters(u->position, item->position));
  const float r = float(item->itemValue);
  const int protection = TypeOfUnit(u).vehicleClass;
  if (protection == kImmuneClass) return 0;
  if (u->group != nullptr) u->group->flags2 |= kGroupInBlast;
  u->flags3 |= FLAGS3_IN_BLAST;
  FirePresenter& show = Presenter();
  if (Visible(u)) {
    show.DrawUnit(u);
    show.FlashUnit(u, AtLetterPoint(u) ? 1 : 5);
  }
  const float e = BlastEffect(IsDugIn(u) ? kDugInClass : protection, d, r);
  if (e < 0.0f) return 0;
  if (IsPersonnelType(u)) {
    if (e == 100.0f) {
      u->pendingLosses = CappedCount(u->elements);
      return 1;
    }
    InflictCasualties(nullptr, u, nullptr, int(e));
    return Pin(u);
  }
  if (e == 100.0f) {
    ShowBurstAt(u->position, SOUND_SMALL_BURST);
    u->pendingLosses = CappedCount(u->elements);
    if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0) {
      // Loads share the fate of their destroyed carrier or tower. They are marked while the links
      // still name them, before the two calls below undo those links.
      for (UnitRecord* p = g_forces[u->force].units; p != nullptr; p = p->next)
        if (RidesIn(p, u) || TowedBy(p, u)) p->pendingLosses = CappedCount(p->elements);
      UnloadAllCargo(u, 0);
      ReleaseTowedUnits(u, 0);
    }
    return 1;
  }
  // A damaged element split off the unit takes no later element's roll: every element the unit
  // had when the blast struck is rolled for.
  const int elements = u->elements;
  for (int element = 0; element < elements; ++element) {
    // With e = 40 the values 1 to 40 hit and 41 to 100 miss; with e = 0 nothing hits, yet the unit
    // is still pinned below.
    if (float(Random(100) + 1) > e) continue;
    ShowBurstAt(u->position, SOUND_SMALL_BURST);
    u->flags1 |= FLAGS1_SPOTTED;
    // An indirect-fire unit loses the element without a second draw. For the others 0 to 10 leads
    // to a damage roll and 11 to 99 costs the element, 89 in 100.
    if ((u->classFlags & CLASS_INDIRECT_FIRE) != 0 || Random(100) >= kDamageRollBelow)
      u->pendingLosses = CappedCount(u->pendingLosses + 1);
    else
      VehicleDamageRoll(u);
  }
  return Pin(u);
}

// Riders are set down with a non-zero mode, which marks them FLAGS3_BOARD_AGAIN and spares them in
// water; the loop then picks them out of all units by that mark. Taking the mark off a destroyed
// rider is what keeps it from going aboard again.
int BlastOnCarrier(UnitRecord* item, UnitRecord* c) {
  ClearForceUnitMarks(c->force);
  c->mark2 = 3;
  UnloadAllCargo(c, 2);
  int result = 0;
  ForEachUnit([&](UnitRecord* p) {
    if (p == item || (p->flags3 & FLAGS3_BOARD_AGAIN) == 0) return;
    // The blast in hand (none outside ApplyBlast) strikes each rider once.
    AreaStrike* strike = AreaStrike::Active();
    if (strike != nullptr && !strike->Strikes(p)) return;
    if (BlastEffectOnUnit(item, p) == 0) return;
    // Any rider hit counts, so that its force's losses are applied now.
    result = 1;
    if (p->pendingLosses >= p->elements) {
      // Destroyed: it stays set down for its force's losses to take away, not aboard.
      p->flags3 &= static_cast<uint16_t>(~FLAGS3_BOARD_AGAIN);
      return;
    }
    if (IsPersonnelType(p) && p->elements > 1) RecountPersonnelElements(p);
  });
  ReboardSplitPassengers(c->force);
  RemoveDeadPassengers(c);
  ClearForceUnitMarks(c->force);
  return result;
}

// The item itself must lie on the bridge; the blast's radius plays no part. A draw is made only
// for such a bridge, one for each where they overlap: 95 destroys it, 96 spares it.
void BlastDestroysBridges(UnitRecord* item) {
  bool any = false;
  for (BridgeRecord* b = g_bridges; b != nullptr;) {
    BridgeRecord* next = b->next;  // DestroyBridge frees b
    if (PointInRect(item->position, b->rect) != 0 && Random(100) + 1 < kBridgeSurvivesFrom) {
      DestroyBridge(b);
      any = true;
    }
    b = next;
  }
  if (!any) return;
  Presenter().RebuildMapPicture();
  Presenter().DrawSituationMap();
}
