#include "combat/direct_fire.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <vector>

#include "combat/air_defence.h"
#include "combat/combat_phase.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/line_of_sight.h"
#include "combat/sop_reactions.h"
#include "combat/unit_losses.h"
#include "gamedata/game_globals.h"
#include "gamedata/place_index.h"
#include "gamedata/situation_header.h"
#include "gamedata/smoke_cells.h"
#include "toolbox/random.h"
#include "toolbox/sound_ids.h"

namespace {

constexpr uint16_t kHighPriorityBits =
    FLAGS2_TRP_PRIORITY | FLAGS2_PRIORITY_TARGET | FLAGS2_PRIORITY_TYPE;
constexpr uint16_t kThermalSlotBits[WEAPON_SLOTS] = {0x8000, 0x4000, 0x2000, 0x1000, 0x0800};
// The no-fire-while-pinned bits of each slot: flags1 for slots 0..3, flags4 for slot 4.
constexpr uint16_t kPinnedSlotBits[WEAPON_SLOTS] = {0x0008, 0x0004, 0x0002, 0x0001, 0x0040};

bool SamePoint(PackedPoint a, PackedPoint b) {
  return a.h == b.h && a.v == b.v;
}

bool IsSpent(const UnitRecord* t) {
  return t->pendingLosses >= t->elements || t->suppression >= 2 * t->elements ||
         (IsPersonnelType(t) && t->personnel < 1);
}

// The squared range at which the unit sees the target, with the recon rule.
double SightRange(const UnitRecord* u, const UnitRecord* t, bool reconRule) {
  double range = SeenRange(u, t);
  if (reconRule && (t->classFlags & CLASS_RECON) == 0) {
    if (t->visibleRange < g_sqRange1500) range = g_sqRange1500;
    if (range > g_maxThermalRange) range = g_maxThermalRange;
  }
  return range;
}

// Whether the sight test of u against t in range d could change anything. It cannot when the
// force has already marked t spotted where it stands this step, the viewer has been shown it,
// and t can neither become a candidate nor set a contact mark that is not set yet. Sight tests
// draw nothing and change nothing, so skipping one whose outcome would be thrown away keeps the
// game as it is, and spares the walks to enemies the force already sees out of reach. Inline:
// it runs for every enemy in reach at every fire turn.
// `notHostileType`: whether t's type is marked not hostile (TYPE7_NOT_HOSTILE).
template <class NotHostileType>
[[gnu::always_inline]] inline bool SightTestMatters(const UnitRecord* u, const UnitRecord* t,
                                                    double d, bool sniper, uint16_t bit,
                                                    const NotHostileType& notHostileType) {
  if ((t->spottedByMask & bit) == 0 || (t->spottedByMask2 & bit) == 0 ||
      (t->flags1 & FLAGS1_SPOTTED) == 0)
    return true;
  if (ForceIndexValid(u->force)) {
    const PackedPoint seen = t->lastSeenAt[u->force];
    if (seen.h != t->position.h || seen.v != t->position.v) return true;
  }
  if ((t->flags2 & FLAGS2_VISIBLE) == 0 && SpottingShownToViewer(u, t)) return true;
  if (!sniper && notHostileType(t)) return false;
  if (!Hostile(u, t)) return false;
  if ((u->flags4 & FLAGS4_CONTACT) == 0) return true;
  if (u->group != nullptr && (t->classFlags & CLASS_AIRCRAFT) == 0 &&
      (u->group->flags2 & GROUP2_ENEMY_SPOTTED) == 0)
    return true;
  return d <= u->maxEngagementRange && d <= u->engagementRange;
}

constexpr size_t kReadAhead = 4;

int SpotInto(UnitRecord* u, bool sniper) {
  int count = 0;
  const uint16_t bit = ForceBit(u->force);
  const SightFrom sight(u);
  const std::int64_t h = u->position.h, v = u->position.v;
  // What SightRange and TypeOfUnit read that no turn changes, read once: the tests below run for
  // every enemy in reach.
  const ThermalSight thermal = ThermalSightOf(u);
  const std::int64_t range1500 = g_sqRange1500, thermalCap = g_maxThermalRange;
  const UnitTypeRecord* const types = g_unitTypes;
  const int typeLimit = g_unitTypeCount + 1;
  const auto notHostileType = [&](const UnitRecord* t) {
    return types != nullptr && t->typeIndex >= 0 && t->typeIndex <= typeLimit &&
           (types[t->typeIndex].typeFlags7 & TYPE7_NOT_HOSTILE) != 0;
  };
  // `cell`: the index of t's terrain cell, or kCellUnknown.
  constexpr std::int32_t kCellUnknown = INT32_MIN;
  const auto consider = [&](UnitRecord* t, std::int32_t cell) {
    if (!InPlay(t) || (t->flags1 & FLAGS1_CONCEALED) != 0) return;
    // SquaredDistance's value: in whole numbers, every square and sum of places is exact, and
    // so is SightRange's, so they compare as whole numbers.
    const std::int64_t dh = std::int64_t(t->position.h) - h, dv = std::int64_t(t->position.v) - v;
    const std::int64_t squared = dh * dh + dv * dv;
    std::int64_t range =
        ThermalAgainstKind(thermal, t) != 0 ? t->thermalVisibleRange : t->visibleRange;
    if (sniper && (t->classFlags & CLASS_RECON) == 0) {
      if (t->visibleRange < range1500) range = range1500;
      if (range > thermalCap) range = thermalCap;
    }
    assert(double(range) == SightRange(u, t, sniper));
    if (squared > range) return;
    const double d = double(squared);
    assert(d == SquaredDistance(u->position, t->position));
    if (!SightTestMatters(u, t, d, sniper, bit, notHostileType) ||
        !(cell == kCellUnknown ? sight.To(t) : sight.ToCell(t, cell)))
      return;
    if ((t->flags2 & FLAGS2_VISIBLE) == 0 && SpottingShownToViewer(u, t)) {
      t->flags2 |= FLAGS2_VISIBLE;
      Presenter().ScrollTo(t->position);
      Presenter().PlaySound(kSoundClick);
      Presenter().DrawUnit(t);
    }
    t->spottedByMask |= bit;
    t->spottedByMask2 |= bit;
    if (ForceIndexValid(u->force)) t->lastSeenAt[u->force] = t->position;
    t->flags1 |= FLAGS1_SPOTTED;
    if (!sniper && notHostileType(t)) return;
    if (!Hostile(u, t)) return;
    u->flags4 |= FLAGS4_CONTACT;
    if (u->group != nullptr && (t->classFlags & CLASS_AIRCRAFT) == 0)
      u->group->flags2 |= GROUP2_ENEMY_SPOTTED;
    if (d <= u->maxEngagementRange && d <= u->engagementRange) {
      t->sortDistance = d;
      g_fireCandidates[count++] = t;
    }
  };
  for (int f = 1; f < FORCE_SLOTS && count < MAX_FIRE_CANDIDATES; ++f) {
    if (f == u->force) continue;
    const PlaceEntries* placed = PlaceEntriesOf(f);
    if (placed == nullptr) {
      for (UnitRecord* t = g_forces[f].units; t != nullptr && count < MAX_FIRE_CANDIDATES;
           t = t->next)
        consider(t, kCellUnknown);
      continue;
    }
    // The same units in the same order; those beyond their sight range are passed over, most of
    // them unread as their bucket of the place grid is out of reach. The records of the units in
    // reach are asked for a few ahead of their reading.
    const std::uint32_t* inReach = nullptr;
    const size_t found = UnitsInSightOf(f, u->position.h, u->position.v, sniper, &inReach);
#ifndef NDEBUG
    const std::int32_t* hs = placed->h.data();
    const std::int32_t* vs = placed->v.data();
    const size_t size = placed->units.size();
    const UnitRecord* listed = g_forces[f].units;
    size_t next = 0;
#endif
    UnitRecord* const* units = placed->units.data();
    const std::int32_t* cells = placed->cell.data();
    for (size_t k = 0; k < found && count < MAX_FIRE_CANDIDATES; ++k) {
      if (k + kReadAhead < found) __builtin_prefetch(&units[inReach[k + kReadAhead]]->state);
      UnitRecord* t = units[inReach[k]];
#ifndef NDEBUG
      // Every unit passed over is out of its sight range, and the entries follow the list.
      for (; next <= inReach[k]; ++next, listed = listed->next) {
        const UnitRecord* e = units[next];
        assert(e == listed && e->position.h == hs[next] && e->position.v == vs[next]);
        assert(next == inReach[k] || !InPlay(e) ||
               SquaredDistance(u->position, e->position) > SightRange(u, e, sniper));
      }
#endif
      assert(cells[inReach[k]] == TerrainCellIndex(t->position));
      consider(t, cells[inReach[k]]);
    }
#ifndef NDEBUG
    if (count < MAX_FIRE_CANDIDATES) {
      for (; next < size; ++next, listed = listed->next) {
        const UnitRecord* e = units[next];
        assert(e == listed && e->position.h == hs[next] && e->position.v == vs[next]);
        assert(!InPlay(e) || SquaredDistance(u->position, e->position) > SightRange(u, e, sniper));
      }
      assert(listed == nullptr);
    }
#endif
  }
  if (count > 1) SortCandidatesByDistance(0, count);
  return count;
}

// Whether the firer sees the candidate by its thermal sight only. Every element of a unit scores
// the same candidates again, and the test walks up to two sight lines, so during a unit's turn
// the answers are kept for each candidate place; a change of the smoke cells (a blast's dust
// during the turn) or of either unit's place drops them. Outside a turn nothing is kept.
struct ThermalOnlyMemo {
  unsigned turn = 0;  // the turn that kept it
  const UnitRecord* firer = nullptr;
  const UnitRecord* target = nullptr;
  PackedPoint from, to;
  int elevation = 0;
  unsigned smokeEpoch = 0;
  bool thermalOnly = false;
};
ThermalOnlyMemo g_thermalOnlyMemo[MAX_FIRE_CANDIDATES];
unsigned g_fireTurn = 0;  // counts the turns, so that no memo need be emptied at a turn's start
bool g_inFireTurn = false;

bool ThermalOnly(const UnitRecord* u, const UnitRecord* c, int index) {
  const auto walk = [&] {
    return !PointLineOfSight(u->sightElevation, 0, u->position, c->position) &&
           PointLineOfSight(u->sightElevation, 1, u->position, c->position);
  };
  if (!g_inFireTurn || index < 0 || index >= MAX_FIRE_CANDIDATES) return walk();
  ThermalOnlyMemo& m = g_thermalOnlyMemo[index];
  if (m.turn == g_fireTurn && m.firer == u && m.target == c && SamePoint(m.from, u->position) &&
      SamePoint(m.to, c->position) && m.elevation == u->sightElevation &&
      m.smokeEpoch == SmokeCellsEpoch())
    return m.thermalOnly;
  m = ThermalOnlyMemo{g_fireTurn, u, c, u->position, c->position, u->sightElevation,
                      SmokeCellsEpoch(), walk()};
  return m.thermalOnly;
}

// Marks a unit's turn for ThermalOnly: what was kept in another turn is never read.
class FireTurn {
 public:
  FireTurn() {
    ++g_fireTurn;
    g_inFireTurn = true;
  }
  ~FireTurn() { g_inFireTurn = false; }
  FireTurn(const FireTurn&) = delete;
  FireTurn& operator=(const FireTurn&) = delete;
};

// The five slot scores of the candidate at `index` for the element in hand. The sight test is
// only made for a slot that could fire at all and whose score it can change (it draws nothing
// and changes nothing). Flattened: every element of a fire turn scores every candidate in every
// slot, and the calls cost as much as most of the tests.
[[gnu::flatten]] bool ScoreCandidate(UnitRecord* u, UnitRecord* c, int index, FireChoice* choice) {
  const int e = choice->element;
  int thermalOnly = -1;  // not yet known
  int thermal = -1;      // whether u's thermal sight works against c; not yet known
  bool any = false;
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    const WeaponRecord* w = choice->weapon[s];
    int score = 0;
    if (w != nullptr && u->ammunition[s] != 0 && c->sortDistance <= w->maxRangeSq &&
        u->reloadReadyAt[s][e] <= g_gameClock) {
      // Whether only a thermal sight sees the candidate counts only for a slot that cannot use
      // the firer's against it: for any other it is not walked.
      if (thermalOnly < 0) {
        bool slotSees = (u->flags4 & kThermalSlotBits[s]) != 0;
        if (slotSees) {
          if (thermal < 0) thermal = ThermalAgainst(u, c);
          slotSees = thermal != 0;
        }
        if (!slotSees) thermalOnly = ThermalOnly(u, c, index) ? 1 : 0;
      }
      score = WeaponEngageScore(thermalOnly > 0 ? 1 : 0, s, w, u, c);
    }
    choice->score[s] = score;
    any = any || score > 0;
  }
  return any;
}

void ClearScores(FireChoice* choice) {
  for (int& s : choice->score) s = 0;
}

}  // namespace

bool FireRoundsInterrupted() {
  return g_quitRequested != 0 || g_replayStep != 0;
}

void RunFireSegment() {
  RunFireRounds();
  ServeCombatEvents();
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    ApplyStepLosses(f, 1);
    ServeCombatEvents();
  }
  RunSopReactions();
}

void RunFireRounds() {
  const PlaceIndexScope placeIndex;
  const SightLineMemoScope sightLines;
  int order[COMBAT_FORCES];
  DrawForceOrder(order);
  UnitRecord* cursor[FORCE_SLOTS] = {};
  for (int i = 0; i < COMBAT_FORCES; ++i) cursor[order[i]] = g_forces[order[i]].units;
  auto anyLeft = [&] {
    for (int i = 0; i < COMBAT_FORCES; ++i)
      if (cursor[order[i]] != nullptr) return true;
    return false;
  };
  // Units without a target yield half of the time. An unlucky table could keep one yielding for
  // ever, so a unit that has yielded kMaxPasses times in a row lets its turn go by. The bound is
  // per unit, not on the rounds: every unit of a force of any size still gets its turn.
  constexpr int kMaxPasses = 1000;
  int passes[FORCE_SLOTS] = {};
  while (anyLeft() && !FireRoundsInterrupted()) {
    for (int i = 0; i < COMBAT_FORCES && !FireRoundsInterrupted(); ++i) {
      const int f = order[i];
      ServeCombatEvents();
      UnitRecord* u = cursor[f];
      if (u == nullptr) continue;
      bool taken = true;
      if (InPlay(u) && (TypeOfUnit(u).typeFlags7 & TYPE7_FIRES_OR_OBSERVES) != 0) {
        const int draw = Random(100);
        if (u->target == nullptr && draw >= 50) {
          taken = ++passes[f] >= kMaxPasses;
        } else {
          bool mayFire = (u->carryState & CARRY_FIRING_ARTILLERY) == 0;
          if (mayFire && IsPersonnelType(u) && IsPinned(u) && Random(100) < 50) mayFire = false;
          if (mayFire) FireUnit(u);
        }
      }
      // The list is walked as it changes: units split off or set down during the segment are
      // linked after this one and take their turn.
      if (taken) {
        cursor[f] = u->next;
        passes[f] = 0;
      }
    }
  }
}

void FireUnit(UnitRecord* u) {
  const FireTurn turn;
  FireChoice choice{};
  UnitRecord* lastTarget = nullptr;
  if (UnitRecord* t = u->target; t != nullptr) {
    const double sight = SightRange(u, t, (u->classFlags & CLASS_RECON) != 0);
    const double d = SquaredDistance(u->position, t->position);
    if (IsSpent(t) || d > u->engagementRange || d > sight || !UnitLineOfSight(u, t)) {
      SpotTargets(u);
      u->target = nullptr;
      return;
    }
    choice.candidateCount = std::max(1, SpotTargets(u));
    t->sortDistance = d;
    g_fireCandidates[0] = t;
  } else {
    choice.candidateCount = SpotTargets(u);
  }
  if (choice.candidateCount == 0) return;
  for (int s = 0; s < WEAPON_SLOTS; ++s) choice.weapon[s] = WeaponAt(u->weaponSlots[s]);
  choice.useCarriedTeam = 0;

  u->mark2 = u->elements;
  while (u->mark2 > 0 && !FireRoundsInterrupted()) {
    ServeCombatEvents();
    --u->mark2;
    const int e = u->mark2;
    if (e >= MAX_ELEMENTS) continue;
    choice.element = e;
    if (u->magazineFitted != 0 && u->magazineReloadAt[e] != 0 &&
        u->magazineReloadAt[e] <= g_gameClock) {
      u->magazineShots[e] = 0;
      u->magazineReloadAt[e] = 0;
    }
    UnitRecord* x = nullptr;
    if (u->priorityTarget != nullptr || u->dfTrpRadius != 0 || u->priorityTargetType != 0)
      x = ChooseTargetBySop(u, &choice);
    if (x == nullptr) {
      if ((u->flags2 & kHighPriorityBits) != 0) continue;
      x = ChooseTargetDefault(u, &choice);
    }
    if (x == nullptr) continue;
    if (choice.useCarriedTeam) {
      CarriedTeamAirDefenceFire(u, x);
      u->mark2 = 0;
      break;
    }
    if (IsPersonnelType(u) || IsPersonnelType(x)) {
      for (int s = 0; s < WEAPON_SLOTS && InPlay(x); ++s) {
        if (choice.score[s] > 0 && u->reloadReadyAt[s][e] <= g_gameClock)
          FireWeapon(choice.weapon[s]->weaponFlags & WEAPON_AIR_DEFENCE, choice.weapon[s], u, x, s,
                     e);
      }
    } else {
      const int s = BestWeaponSlot(u, &choice);
      if (s >= 0)
        FireWeapon(choice.weapon[s]->weaponFlags & WEAPON_AIR_DEFENCE, choice.weapon[s], u, x, s,
                   e);
    }
    if (InPlay(x)) lastTarget = x;
  }
  u->mark2 = 0;
  u->target = InPlay(lastTarget) ? lastTarget : nullptr;
}

int SpotTargets(UnitRecord* u) {
  if ((u->classFlags & CLASS_RECON) != 0) return SpotTargetsSniper(u);
  return SpotInto(u, false);
}

int SpotTargetsSniper(UnitRecord* u) {
  return SpotInto(u, true);
}

int SpottingShownToViewer(const UnitRecord* s, const UnitRecord* t) {
  const int v = g_ownForce;
  const bool targetOpen = t->force != v && (g_fogForces & ForceBit(t->force)) == 0;
  if ((g_gameMode & MODE_TEAMS_NETWORK) == 0)
    return (g_gameMode & MODE_HOT_SEAT) != 0 || s->force == v || v == 0 || targetOpen ? 1 : 0;
  return v == 0 || s->pin == g_ownPin || targetOpen || (g_friendlyFog == 0 && s->force == v) ? 1
                                                                                             : 0;
}

UnitRecord* ChooseTargetBySop(UnitRecord* u, FireChoice* choice) {
  ClearScores(choice);
  const bool P = u->priorityTarget != nullptr;
  const bool A = u->dfTrpRadius != 0;
  const bool T = u->priorityTargetType != 0;
  if (!P && !A && !T) return nullptr;
  // Each pass: a bit set of what a candidate must meet: 1 m, 2 r, 4 t; 8 marks "any of them".
  enum { M = 1, R = 2, Ty = 4, ANY = 8 };
  static constexpr int kPAT[] = {M, R | Ty, R, Ty, ANY | M | R | Ty};
  static constexpr int kPA[] = {M, ANY | M | R};
  static constexpr int kPT[] = {M, ANY | M | Ty};
  static constexpr int kAT[] = {R | Ty, R, ANY | R | Ty};
  static constexpr int kP[] = {M};
  static constexpr int kA[] = {R};
  static constexpr int kT[] = {Ty};
  const int* passes;
  int count;
  if (P && A && T)
    passes = kPAT, count = 5;
  else if (P && A)
    passes = kPA, count = 2;
  else if (P && T)
    passes = kPT, count = 2;
  else if (A && T)
    passes = kAT, count = 3;
  else if (P)
    passes = kP, count = 1;
  else if (A)
    passes = kA, count = 1;
  else
    passes = kT, count = 1;

  for (int pass = 0; pass < count; ++pass) {
    const int need = passes[pass];
    for (int i = 0; i < choice->candidateCount; ++i) {
      UnitRecord* c = g_fireCandidates[i];
      const bool m = !P || c == u->priorityTarget;
      const bool r =
          !A || static_cast<int64_t>(SquaredDistance(u->dfTrpPoint, c->position)) <= u->dfTrpRadius;
      const bool t = !T || (c->classFlags & u->priorityTargetType) != 0;
      if ((P && (u->flags2 & FLAGS2_PRIORITY_TARGET) && !m) ||
          (A && (u->flags2 & FLAGS2_TRP_PRIORITY) && !r) ||
          (T && (u->flags2 & FLAGS2_PRIORITY_TYPE) && !t))
        continue;
      const int met = (m ? M : 0) | (r ? R : 0) | (t ? Ty : 0);
      const int wanted = need & ~ANY;
      const bool ok = (need & ANY) != 0 ? (met & wanted) != 0 : (met & wanted) == wanted;
      if (!ok || IsSpent(c)) continue;
      if (ScoreCandidate(u, c, i, choice)) return c;
    }
  }
  ClearScores(choice);
  return nullptr;
}

UnitRecord* ChooseTargetDefault(UnitRecord* u, FireChoice* choice) {
  choice->useCarriedTeam = 0;
  ClearScores(choice);
  UnitRecord* fallback = nullptr;
  int fallbackScores[WEAPON_SLOTS] = {};
  for (int i = 0; i < choice->candidateCount; ++i) {
    UnitRecord* c = g_fireCandidates[i];
    if (IsSpent(c)) continue;
    if (IsAirborne(c) && (c->classFlags & CLASS_UAV) == 0 &&
        (u->flags1 & FLAGS1_RANGE_REDUCED) != 0) {
      // The first ready team aboard whose missile fires from the carrier; a team of guns listed
      // before it stands aside. Only such a team takes the shot; otherwise the team's score would
      // stand in the carrier's own slot, and the carrier's weapon there (or a disabled one)
      // would fire in its place.
      int slot = 0;
      for (UnitRecord* team = FindCarriedSamTeam(u, 1, &slot); team != nullptr;
           team = NextCarriedSamTeam(u, 1, team, &slot)) {
        int useTeam = 0, hit = 0, kill = 0;
        AirDefenceHitChance(WeaponAt(team->weaponSlots[slot]), u, c, c->sortDistance, &useTeam,
                            &hit, &kill);
        if (useTeam == 0) continue;
        if (hit * kill / 100 != 0) {
          ClearScores(choice);
          choice->useCarriedTeam = 1;
          choice->score[slot] = hit * kill / 100;
          return c;
        }
        break;
      }
    }
    if (!ScoreCandidate(u, c, i, choice)) continue;
    if ((u->flags2 & FLAGS2_PREFERS_ARMOUR) != 0 && IsFootUnit(c) &&
        c->sortDistance > g_sqRange300) {
      const WeaponRecord* first = WeaponAt(std::abs(c->weaponSlots[0]));
      if (first == nullptr || first->soundId != MISSILE_SOUND_ID) {
        if (fallback == nullptr) {
          fallback = c;
          std::copy(choice->score, choice->score + WEAPON_SLOTS, fallbackScores);
        }
        continue;
      }
    }
    return c;
  }
  std::copy(fallbackScores, fallbackScores + WEAPON_SLOTS, choice->score);
  return fallback;
}

int BestWeaponSlot(const UnitRecord* u, const FireChoice* choice) {
  int best = -1;
  for (int s = 0; s < WEAPON_SLOTS; ++s) {
    if (choice->score[s] == 0 || u->reloadReadyAt[s][choice->element] > g_gameClock) continue;
    if (best < 0 || choice->score[s] > choice->score[best]) best = s;
  }
  return best;
}

int WeaponEngageScore(int thermalOnly, int s, const WeaponRecord* w, UnitRecord* u, UnitRecord* c) {
  if (w == nullptr) return 0;
  // Every test below that scores 0 reads without a side effect, so they may go in any order:
  // an airborne target is out of reach of a weapon without air-defence data
  // (AirDefenceHitChance gives it no chance), the common case among the candidates in a battle
  // with helicopters, and is settled before the bearing of a fixed mount is taken.
  const bool airborne = IsAirborne(c);
  if (airborne && w->aawp == nullptr) return 0;
  if ((w->weaponFlags & WEAPON_GUIDED_MISSILE) != 0 && c->inboundMissiles >= 2 * c->elements)
    return 0;
  if ((w->weaponFlags & WEAPON_FIXED_FORWARD) != 0 && !InFixedMountArc(u, c)) return 0;
  if (thermalOnly && (ThermalAgainst(u, c) == 0 || (u->flags4 & kThermalSlotBits[s]) == 0))
    return 0;
  const double range = c->sortDistance;
  if (airborne) {
    int hit = 0, kill = 0;
    AirDefenceHitChance(w, u, c, range, nullptr, &hit, &kill);
    if (hit == 0 || kill == 0) return 0;
    const int score = hit * kill / 100;
    return score == 0 ? 1 : score;
  }
  if (IsFootUnit(c) && w->infantryModifier == 99) return 0;
  if (range < w->minRangeSq) return 0;
  if (IsPinned(u)) {
    const uint16_t word = s == 4 ? u->flags4 : u->flags1;
    if ((word & kPinnedSlotBits[s]) != 0) return 0;
  }
  // The chance to hit, the aspect and the armour are read and worked out without a side effect,
  // so the score is the chance where the weapon penetrates and 0 otherwise, in whatever order
  // they are asked: the penetration first, as most weapons scored cannot pierce the target, and
  // against the thinnest armour of its three aspects before the aspect's bearing is taken.
  const std::int16_t* armours = TypeOfUnit(c).armour + (w->chemicalEnergy != 0 ? 3 : 0);
  const int penetration = PenetrationAtRange(w, range);
  if (penetration < std::min({armours[0], armours[1], armours[2]})) return 0;
  int aspect = TargetAspect(u, c);
  if (IsFootUnit(u) && (c->classFlags & (CLASS_TRACKED | CLASS_WHEELED)) != 0 &&
      SquaredDistance(u->position, c->position) <= g_sqRange50)
    aspect = 3;
  const int armour = armours[aspect - 1];
  if ((w->weaponFlags & WEAPON_SINGLE_SHOT) != 0 && armour >= 4) return 0;
  if (penetration < armour) return 0;
  return HitChance(1, w, u, c, range);
}

int InFixedMountArc(const UnitRecord* u, const UnitRecord* c) {
  const int b = Bearing(u->position, c->position);
  const int f = u->facing & 7;
  int low = 45 * f - 30;
  int high = 45 * f + 30;
  if (low < 0) return b >= low + 360 || b <= high ? 1 : 0;
  return b >= low && b <= high ? 1 : 0;
}
