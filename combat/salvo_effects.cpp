/*
 * Carries one artillery salvo from aim to damage. FireArtillerySalvo scatters the aim first,
 * because the animation and the effects square are both derived from the record's aim point
 * afterwards. ApplySalvoEffects then takes the bridges and after them the forces one by one,
 * sending each unit through UnitEffect, which rolls on a personnel or a vehicle table. Losses may
 * wait as pending counts until the force's walk is over. The units of a salvo share
 * g_lastFlashPoint, so a stack at one place is flashed at length only once.
 */
#include "combat/salvo_effects.h"

#include <algorithm>
#include <cmath>

#include "combat/area_strike.h"
#include "combat/artillery_missions.h"
#include "combat/bridges.h"
#include "combat/bursts.h"
#include "combat/cargo.h"
#include "combat/combat_phase.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/fire_resolution.h"
#include "combat/hit_chance.h"
#include "combat/salvo_effect_core.h"
#include "combat/salvo_words.h"
#include "combat/unit_losses.h"
#include "gamedata/battery_tube.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/map_scale.h"
#include "gamedata/place_index.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "setup/seat.h"
#include "toolbox/random.h"
#include "toolbox/texts.h"

PackedPoint g_lastFlashPoint{};

namespace {

// Bounds the point and order arrays of AnimateSalvoImpacts; LayoutSalvoBursts clamps to it before
// writing.
constexpr int kMaxBursts = 59;
constexpr int kSalvoFiredSound = 19030;
constexpr int kRocketAdjustingSound = 18297;
// Must be tested before the class is clamped to the table, or such a type would be rolled for as
// class 5.
constexpr int kNotAffectedClass = 99;
constexpr int kPermanentBridgeSprite = 25;
constexpr uint16_t kGroupUnderFire = GROUP2_UNDER_FIRE;
constexpr uint16_t kTypeExcludedFromSalvos = 0x0080;

// Texts of the salvo line: the mission's munition after the weapon's name.
constexpr int kTextHe = 6052;
constexpr int kTextSmoke = 6053;
constexpr int kTextIcm = 6054;
constexpr int kTextAdjusting = 6055;
constexpr int kTextAerialBomb = 6056;

// The thresholds are cumulative: with {5, 35} a roll of 1 to 5 kills, 6 to 35 only suppresses and
// 36 to 100 does nothing.
constexpr DamageRow kVehicleTables[7][6] = {
    {{5, 35}, {5, 35}, {1, 20}, {1, 20}, {0, 15}, {0, 15}},
    {{10, 70}, {10, 70}, {2, 35}, {2, 35}, {1, 20}, {1, 20}},
    {{60, 95}, {60, 95}, {16, 80}, {15, 80}, {10, 70}, {10, 70}},
    {{60, 95}, {60, 95}, {26, 80}, {25, 80}, {20, 70}, {20, 70}},
    {{75, 100}, {70, 100}, {65, 100}, {65, 100}, {65, 100}, {60, 100}},
    {{60, 95}, {60, 95}, {25, 55}, {25, 55}, {15, 40}, {15, 40}},
    {{10, 80}, {10, 80}, {3, 45}, {3, 45}, {2, 30}, {2, 30}},
};

// Rows: woods, town, open and moving, open and halted. A 0 is no threshold.
constexpr SeverityRow kPersonnelTables[6][4] = {
    {{{0, 0, 0, 0, 15, 40}}, {{0, 0, 0, 0, 5, 10}}, {{0, 0, 0, 5, 20, 40}}, {{0, 0, 0, 5, 10, 35}}},
    {{{15, 35, 55, 0, 75, 85}},
     {{5, 10, 15, 0, 20, 25}},
     {{40, 60, 75, 0, 90, 95}},
     {{30, 50, 70, 0, 90, 95}}},
    {{{20, 40, 60, 0, 85, 95}},
     {{5, 15, 20, 0, 25, 35}},
     {{50, 66, 87, 0, 99, 99}},
     {{36, 58, 82, 0, 95, 99}}},
    {{{0, 5, 25, 45, 65, 80}},
     {{0, 2, 10, 18, 25, 30}},
     {{0, 35, 48, 60, 75, 90}},
     {{0, 10, 20, 30, 60, 90}}},
    {{{0, 15, 35, 55, 75, 90}},
     {{0, 12, 20, 28, 35, 40}},
     {{0, 45, 58, 70, 85, 95}},
     {{0, 20, 30, 40, 70, 95}}},
    {{{0, 5, 20, 50, 0, 0}},
     {{0, 5, 10, 20, 0, 0}},
     {{0, 10, 25, 55, 0, 0}},
     {{0, 10, 15, 45, 0, 0}}},
};

bool AdjustingCode(int code) {
  return code > ARTY_ADJUST_OFFSET;
}

int MetresPerUnit() {
  // The floor of 1 keeps the divisions by the scale from dividing by zero.
  return std::max<int32_t>(1, g_metersPerUnit);
}

// Side in map units of a square of `area` hundreds of square metres, in single precision.
int SheafSide(int area) {
  // The root of hundreds of square metres is in tens of metres, hence the factor 10: an area of
  // 400 gives 200 m, which is 8 units at 25 m per unit. The fraction is dropped.
  const float root = std::sqrt(static_cast<float>(area));
  const float metres = root * 10.0f;
  return static_cast<int>(metres / static_cast<float>(MetresPerUnit()));
}

// For these weapon keys DescribeSalvo takes four times the area for smoke, which doubles the side
// of the sheaf.
bool SmokeWidensSheaf(int key) {
  return (key >= 1002 && key <= 1010) || key == 1015 || (key >= 1021 && key <= 1027);
}

int MunitionText(int code) {
  switch (code) {
    case ARTY_HE:
      return kTextHe;
    case ARTY_SMOKE:
      return kTextSmoke;
    case ARTY_ICM:
      return kTextIcm;
    case ARTY_AERIAL_BOMB:
      return kTextAerialBomb;
    default:
      // Every code not named above ends here, so adjusting codes need no case of their own.
      return kTextAdjusting;
  }
}

void ShowSalvoLine(int force, const ArtilleryRecord& r) {
  // Zeroed so that the text starts out empty and terminated before the pieces are added.
  char line[kMaxTextLength + 1] = {};
  ForceColourName(line, force);
  AppendSpace(line);
  AppendTextById(line, 4000, r.nameIndex);
  AppendTextById(line, 0, MunitionText(r.missionCode));
  Presenter().ReportLine(line);
}

// Takes the vertical coordinate first, as PackedPoint does, and narrows both to 16 bits.
PackedPoint At(int v, int h) {
  return PackedPoint{static_cast<int16_t>(v), static_cast<int16_t>(h)};
}

// Point (column k, row j) of a grid of C columns and R rows over the sheaf.
PackedPoint GridBurstPoint(const SalvoDescription& d, int k, int j, int columns, int rows) {
  const int side = d.sheafWidth;
  const int left = d.centre.h - side / 2;
  const int top = d.centre.v - side / 2;
  // Each point is the middle of its cell. With side 100, centre (200, 200), 4 columns and 5 rows,
  // column 1 of row 0 lies at h = 150 + 25 + 12 = 187 and v = 150 + 10 = 160.
  const int stepH = side / columns;
  const int stepV = side / rows;
  return At(top + j * stepV + stepV / 2, left + k * stepH + stepH / 2);
}

// Fills `points` from `n` with a grid of `columns` x `rows` cells spaced as `gc` x `gr`.
int FillGrid(const SalvoDescription& d, PackedPoint* points, int n, int columns, int rows, int gc,
             int gr) {
  // Goes row by row and returns the next free index, so the caller can append further points.
  for (int j = 0; j < rows; ++j)
    for (int k = 0; k < columns; ++k) points[n++] = GridBurstPoint(d, k, j, gc, gr);
  return n;
}

ShortRect BurstRect(PackedPoint p) {
  return ShortRect{static_cast<int16_t>(p.v - 6), static_cast<int16_t>(p.h - 7),
                   static_cast<int16_t>(p.v + 7), static_cast<int16_t>(p.h + 8)};
}

// Shows bursts [first, first + count) of `order` through the six frames.
void ShowBurstFrames(int smoke, const PackedPoint* points, const int* order, int count, int ticks) {
  for (int frame = 0; frame < 6; ++frame) {
    // All bursts of the group get the same frame before the delay, so they grow and fade in step.
    for (int i = 0; i < count; ++i) Presenter().SalvoBurstFrame(smoke, frame, points[order[i]]);
    Presenter().Delay(ticks);
  }
}

// The cloud a salvo leaves: dust when asked, smoke for a smoke mission, dust after a rocket
// salvo's effect fire; adjusting rounds leave none.
void LeaveCloud(const SalvoDescription& d, int dustFlag) {
  // The order of the tests decides: a dust request wins even over a smoke mission.
  if (dustFlag != 0) {
    AddSmokeCloud(d, DUST_CLOUD, nullptr);
  } else if (d.missionCode == ARTY_SMOKE) {
    AddSmokeCloud(d, SMOKE_CLOUD, nullptr);
  } else if (d.impactSound == ONE_SHOT_SOUND_ID && d.missionCode < ARTY_ADJUST_OFFSET) {
    AddSmokeCloud(d, DUST_CLOUD, nullptr);
  }
}

bool SalvoMayHit(const UnitRecord* u) {
  if (u->state == UNIT_OFF_MAP || (u->classFlags & CLASS_UAV) != 0) return false;
  if ((TypeOfUnit(u).typeFlags7 & kTypeExcludedFromSalvos) != 0) return false;
  // Only medium altitude puts a helicopter out of reach; a low one stays in and gets its own row
  // in UnitEffect.
  return !(IsHelicopter(u) && u->altitude == ALTITUDE_MEDIUM);
}

// True for the tank that is carrying, not for the riders on it.
bool RidesOnTank(const UnitRecord* u) {
  return (u->classFlags & CLASS_TANK) != 0 && (u->carryState & CARRY_CARRYING) != 0;
}

EffectTables SalvoTables(const ArtilleryRecord& r, int halved) {
  EffectTables t;
  // Any mission other than HE reads the ICM tables, so callers must keep out missions that should
  // do no damage.
  const bool he = r.missionCode == ARTY_HE;
  t.personnelTable = he ? HePersonnelTable(r) : IcmPersonnelTable(r);
  t.vehicleTable = he ? HeVehicleTable(r) : IcmVehicleTable(r);
  t.halved = halved;
  t.helicopterRow = true;
  t.coverKillPenalty = 0;
  // The shared point lets the flashes of successive units be compared. The strike stays null here;
  // ApplySalvoEffects sets its own.
  t.flashPoint = &g_lastFlashPoint;
  return t;
}

}  // namespace

DamageRow VehicleDamageRow(int table, int vehicleClass) {
  if (table < 1 || table > 7) table = 2;
  // A class outside the table reads the nearest column: 9 reads 5, and a negative one reads 0.
  return kVehicleTables[table - 1][std::clamp(vehicleClass, 0, 5)];
}

SeverityRow PersonnelDamageRow(int table, int cover) {
  if (table < 1 || table > 6) table = 1;
  // The clamp would turn a cover of -1 into woods, so UnitEffect leaves before it gets here off
  // the grid.
  return kPersonnelTables[table - 1][std::clamp(cover, 0, 3)];
}

int SeverityOfRoll(const SeverityRow& row, int d) {
  for (int i = 0; i < 6; ++i)
    if (row.threshold[i] >= d) return kSeverities[i];
  return 0;
}

int SalvoCover(const UnitRecord* u) {
  if (g_cellSize <= 0 || u->position.v < 0 || u->position.h < 0) return -1;
  const TerrainCell* cell = CellAtPoint(u->position);
  if (cell == nullptr) return -1;
  // Woods are tested first and win in a cell that has both.
  if ((*cell & CELL_WOODS) != 0) return 0;
  if ((*cell & CELL_TOWN) != 0) return 1;
  return u->posture < POSTURE_HALTED ? 2 : 3;
}

int UnitEffect(UnitRecord* u, const EffectTables& t) {
  const UnitTypeRecord& type = TypeOfUnit(u);
  if (type.vehicleClass == kNotAffectedClass) return 0;
  // The marks are set before any roll, so a unit that comes through unaffected still counts as
  // having been under fire.
  if (u->group != nullptr) u->group->flags2 |= kGroupUnderFire;
  u->flags3 |= FLAGS3_IN_BLAST;
  const int cover = SalvoCover(u);
  if (cover < 0) return 0;
  const bool visible = (u->flags2 & FLAGS2_VISIBLE) != 0;
  // A unit at the point flashed last gets the short flash and no letter.
  const bool atFlash = u->position.v == t.flashPoint->v && u->position.h == t.flashPoint->h;
  if (visible) {
    Presenter().DrawUnit(u);
    FlashUnit(u, atFlash ? 1 : 5);
  }
  int affected = 0;
  // A low helicopter is kept from the personnel tables whatever its type says, and takes the fixed
  // row below when the tables ask for that.
  const bool personnel = type.personnelType == 1 &&
                         !(t.helicopterRow && IsHelicopter(u) && u->altitude == ALTITUDE_NOE);
  if (personnel) {
    SeverityRow row = PersonnelDamageRow(t.personnelTable, cover);
    // The loop starts at 1, so the first threshold stays whole: {15, 35, 55, 0, 75, 85} becomes
    // {15, 17, 27, 0, 37, 42}, and a roll of 20 now gives severity 40 instead of 60.
    if (t.halved != 0)
      for (int i = 1; i < 6; ++i) row.threshold[i] /= 2;
    const int d = Random(100) + 1;
    // Persons are suppressed whatever the roll; it only decides whether there are casualties too.
    affected = 1;
    const int severity = SeverityOfRoll(row, d);
    if (severity != 0) InflictCasualties(nullptr, u, nullptr, severity);
  } else {
    // This row stands for the low helicopter and is replaced for every other unit.
    DamageRow row{3, 50};
    if (!(t.helicopterRow && IsHelicopter(u) && u->altitude == ALTITUDE_NOE)) {
      // Classes outside the table read its nearest row.
      row = VehicleDamageRow(t.vehicleTable, type.vehicleClass);
      // The penalty may push the kill chance below 1, and then no roll kills. The suppress
      // threshold stays, so the rolls taken from the kill only suppress.
      if (cover <= 1) row.kill -= t.coverKillPenalty;
    }
    // Comes after the penalty, so that is halved as well; fractions are dropped, and {5, 35}
    // becomes {2, 17}.
    if (t.halved != 0) {
      row.kill /= 2;
      row.suppress /= 2;
    }
    // Every element the unit had when the fire came down is rolled for, also after a damaged
    // one was split off.
    const int elements = u->elements;
    for (int i = 1; i <= elements; ++i) {
      const int d = Random(100) + 1;
      if (d <= row.kill) {
        ShowBurstAt(u->position, SOUND_SMALL_BURST);
        // A hit gives the unit away even when no loss follows at once. Outside artillery, a draw
        // above 10 books a pending loss and a lower one goes to VehicleDamageRoll.
        u->flags1 |= FLAGS1_SPOTTED;
        // An artillery unit takes the loss without the draw.
        if ((u->classFlags & CLASS_INDIRECT_FIRE) != 0 || Random(100) > 10)
          u->pendingLosses = CappedCount(u->pendingLosses + 1);
        else
          VehicleDamageRoll(u);
        affected = 1;
      } else if (d <= row.suppress) {
        affected = 1;
      }
    }
  }
  if (affected == 0) return 0;
  // The point moves only when an affected unit was visible, so unseen units do not shorten the
  // flash of those after them.
  if (visible && !atFlash) {
    Presenter().FlashLetter('S', u, 15);
    *t.flashPoint = u->position;
  }
  // Rises by one per effect, not per element: four elements hit still add 1.
  u->suppression = CappedCount(u->suppression + 1);
  return 1;
}

int RidersTakeEffect(UnitRecord* carrier, const EffectTables& t) {
  const int force = carrier->force;
  // Leaves before anything is set down, so a bad force index doesn't strand the riders.
  if (!ForceIndexValid(force)) return 0;
  int affected = 0;
  ClearForceUnitMarks(force);
  carrier->mark2 = 3;
  // Must come before the walk, which finds the riders on the force's list by their board-again
  // flag.
  UnloadAllCargo(carrier, 2);
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if ((u->flags3 & FLAGS3_BOARD_AGAIN) == 0) continue;
    // With a strike in hand, riders it has already dealt with are passed over; a single-unit
    // effect has no strike and takes them all.
    if (t.strike != nullptr && !t.strike->Strikes(u)) continue;
    // Riders lose the elements their remaining persons no longer fill.
    if (UnitEffect(u, t) == 0) continue;
    affected = 1;
    // A unit of one element has none to give up, so it is not recounted.
    if (u->elements > 1) RecountPersonnelElements(u);
  }
  // The riders board again before the dead are removed from the carrier; the marks are cleared
  // last, so none remain for later work.
  ReboardSplitPassengers(force);
  RemoveDeadPassengers(carrier);
  ClearForceUnitMarks(force);
  return affected;
}

SalvoDescription DescribeSalvo(const ArtilleryRecord& r) {
  int area = 0;
  int bursts = 0;
  // A unit on the map fires with the tubes its current salvo has, and the area grows with them.
  // Without a unit the record's battery figures for tubes and sheaf are used whole.
  if (r.unit != nullptr) {
    const OnMapSalvo salvo = SalvoForEffect(r);
    bursts = salvo.rounds;
    area = SheafAreaPerElement(r) * salvo.tubes;
  } else {
    bursts = RoundsPerTube(r) * BatteryTubes(r);
    area = BatterySheafArea(r);
  }
  if (r.missionCode == ARTY_SMOKE && SmokeWidensSheaf(r.weaponKey)) area *= 4;
  SalvoDescription d = SquareSheaf(r.aimPoint, SheafSide(area));
  // The description keeps a pointer, not a copy, so it must not outlive the record.
  d.record = const_cast<ArtilleryRecord*>(&r);
  d.bursts = bursts;
  d.smokeMinimum = SmokeMinSeconds(r);
  d.smokeMaximum = SmokeMaxSeconds(r);
  d.impactSound = ImpactSound(r);
  d.missionCode = r.missionCode;
  d.rotation = 0;
  return d;
}

void FireArtillerySalvo(int force, ArtilleryRecord* r, int halved, int applyNow, int sounds) {
  if (r == nullptr) return;
  g_combatPresenter->ClearStatusLines();
  Presenter().CollapseStack();
  // Must precede DescribeSalvo and ApplySalvoEffects, which both read the record's aim point;
  // otherwise bursts and damage could fall in different places.
  DisperseSalvoAim(r, force);
  ShowSalvoLine(force, *r);
  const bool adjusting = AdjustingCode(r->missionCode);
  if (sounds != 0) {
    // Weapons with the one-shot impact sound get no firing sound, except the adjusting one.
    if (ImpactSound(*r) != ONE_SHOT_SOUND_ID)
      Presenter().PlaySound(kSalvoFiredSound);
    else if (adjusting)
      Presenter().PlaySound(kRocketAdjustingSound);
  }
  const SalvoDescription d = DescribeSalvo(*r);
  // The flag is the reverse of the sounds: a salvo fired without them asks for dust.
  AnimateSalvoImpacts(d, sounds == 0 ? 1 : 0);
  // Adjusting rounds and smoke are shown but harm nothing.
  if (r->missionCode < ARTY_ADJUST_OFFSET && r->missionCode != ARTY_SMOKE)
    ApplySalvoEffects(r, halved, applyNow);
  // Adjusting salvos count here too, as the count doesn't look at the mission.
  r->salvosFired = static_cast<int16_t>(r->salvosFired + 1);
  ExpendSalvo(force, r);
  Presenter().RedrawMap();
}

// Chooses a pattern by the number of bursts and puts what the pattern leaves over on the centre:
// 10 bursts make a 3 by 3 grid and one in the middle, 25 make 20 and five.
int LayoutSalvoBursts(const SalvoDescription& d, int n, PackedPoint* p) {
  n = std::clamp(n, 0, kMaxBursts);
  const PackedPoint c = d.centre;
  const int q = d.sheafWidth / 4;
  int k = 0;
  if (n == 1) {
    p[k++] = c;
  } else if (n == 2) {
    p[k++] = GridBurstPoint(d, 0, 0, 4, 5);
    p[k++] = GridBurstPoint(d, 1, 0, 4, 5);
  } else if (n == 3) {
    // A triangle: one burst above the centre and two below it, each a quarter of the side away.
    p[k++] = At(c.v - q, c.h);
    p[k++] = At(c.v + q, c.h - q);
    p[k++] = At(c.v + q, c.h + q);
  } else if (n <= 5) {
    // Zero bursts also come here: four points are written although 0 is returned, so the array
    // needs room for them.
    p[k++] = At(c.v - q, c.h - q);
    p[k++] = At(c.v - q, c.h + q);
    p[k++] = At(c.v + q, c.h - q);
    p[k++] = At(c.v + q, c.h + q);
  } else if (n <= 8) {
    k = FillGrid(d, p, k, 2, 3, 3, 3);
    if (n == 8) {
      const int halfRow = d.sheafWidth / 3 / 2;
      p[k++] = At(c.v - halfRow, c.h);
      p[k++] = At(c.v + halfRow, c.h);
    }
  } else if (n <= 11) {
    k = FillGrid(d, p, k, 3, 3, 3, 3);
  } else if (n <= 15) {
    k = FillGrid(d, p, k, 3, 4, 3, 4);
    if (n >= 13) p[k++] = c;
    if (n >= 14) {
      const int halfRow = d.sheafWidth / 4 / 2;
      p[k++] = At(c.v - halfRow, c.h);
      if (n == 15) p[k++] = At(c.v + halfRow, c.h);
    }
  } else if (n <= 19) {
    k = FillGrid(d, p, k, 4, 4, 4, 4);
  } else {
    k = FillGrid(d, p, k, 4, 5, 4, 5);
  }
  while (k < n) p[k++] = c;
  // This is the clamped number, which the caller must use instead of the one it passed.
  return n;
}

int PickNextBurst(const bool shown[], int count) {
  // Random tries are limited so the search must end; the scan below then finds a free burst if
  // there is one. When all are shown the result is 0.
  for (int tries = 0; tries < 500; ++tries) {
    const int i = Random(count);
    if (i >= 0 && i < count && !shown[i]) return i;
  }
  for (int i = 0; i < count; ++i)
    if (!shown[i]) return i;
  return 0;
}

void AnimateSalvoImpacts(const SalvoDescription& d, int dustFlag) {
  FirePresenter& show = Presenter();
  // Corners 0 and 2 are taken as the opposite corners that span the sheaf.
  ShortRect box{d.corners[0].v, d.corners[0].h, d.corners[2].v, d.corners[2].h};
  show.ScrollToRect(box);
  const bool adjusting = AdjustingCode(d.missionCode);
  // An adjusting salvo shows a single burst however many rounds it has.
  const int n = adjusting ? 1 : std::min(d.bursts, kMaxBursts);
  const int sound = adjusting ? SOUND_SINGLE_LARGE_BURST : d.impactSound;
  show.SoundAsync(sound);
  PackedPoint points[kMaxBursts];
  const int count = LayoutSalvoBursts(d, std::max(n, 0), points);
  const int smoke = d.missionCode == ARTY_SMOKE ? 1 : 0;
  int order[kMaxBursts];
  if (count < 4) {
    for (int i = 0; i < count; ++i) order[i] = i;
    ShowBurstFrames(smoke, points, order, count, 6);
  } else {
    bool shown[kMaxBursts] = {};
    int done = 0;
    while (done < count) {
      // Bursts come in groups of up to four, so 10 are shown as 4, 4 and 2.
      const int group = std::min(4, count - done);
      for (int i = 0; i < group; ++i) {
        order[i] = PickNextBurst(shown, count);
        // Marked at once, so the same group can't pick it again.
        shown[order[i]] = true;
      }
      ShowBurstFrames(smoke, points, order, group, 4);
      done += group;
    }
  }
  for (int i = 0; i < count; ++i) g_combatPresenter->InvalidateMapArea(BurstRect(points[i]));
  // The sound was started before the frames; waiting here holds the cloud back until it has ended.
  show.WaitSound();
  LeaveCloud(d, dustFlag);
}

ShortRect SalvoEffectsRect(const ArtilleryRecord& r) {
  int area = BatterySheafArea(r);
  if (r.unit != nullptr) {
    area = SheafAreaPerElement(r);
    // For key 1001 the area of one element stands for the whole salvo; others multiply it by the
    // tubes firing.
    if (r.weaponKey != 1001) area *= SalvoForEffect(r).tubes;
  }
  const float metres = std::sqrt(static_cast<float>(area)) * 10.0f;
  // A side of at least 2 gives a half of at least 1, so the square is never empty. An odd side
  // loses a unit: 9 reaches 4 each way.
  const int side = std::max(2, static_cast<int>(metres / static_cast<float>(MetresPerUnit())));
  const int half = side / 2;
  return ShortRect{
      static_cast<int16_t>(r.aimPoint.v - half), static_cast<int16_t>(r.aimPoint.h - half),
      static_cast<int16_t>(r.aimPoint.v + half), static_cast<int16_t>(r.aimPoint.h + half)};
}

void ApplySalvoEffects(ArtilleryRecord* r, int halved, int applyNow) {
  if (r == nullptr) return;
  // Forgets the previous salvo's point, so its last unit doesn't shorten the first flash of this
  // one.
  g_lastFlashPoint = PackedPoint{};
  ServeCombatEvents();
  const ShortRect rect = SalvoEffectsRect(*r);
  if (g_bridges != nullptr) BridgesHitBySalvo(r, rect);
  // One strike serves all eight forces and must live until the last of them, since the tables
  // point to it.
  AreaStrike strike;
  EffectTables tables = SalvoTables(*r, halved);
  tables.strike = &strike;
  for (int force = 1; force <= 8; ++force) {
    int any = 0;
    const auto inRect = [&](int h, int v) {
      return PointInRect(PackedPoint{int16_t(v), int16_t(h)}, rect) != 0;
    };
    // Riders are dealt with before their tank; either being affected is enough to call for the
    // force's losses.
    const auto effect = [&](UnitRecord* u) {
      // A rider left without persons stays set down until its force's losses take it away.
      if (RidesOnTank(u) && RidersTakeEffect(u, tables) != 0) any = 1;
      if (UnitEffect(u, tables) != 0) any = 1;
    };
    ForEachUnitNear(force, WithinRect{rect.left, rect.top, rect.right, rect.bottom}, inRect,
                    [&](UnitRecord* u) {
                      if (SalvoMayHit(u) && strike.Strikes(u)) effect(u);
                      // Always goes on, since every unit in the square is to be struck, not just
                      // the first.
                      return true;
                    });
    // This pass tests the place itself, as its units do not come through the walk above.
    strike.StrikeWhatCameUnder(
        force,
        [&](const UnitRecord* u) { return SalvoMayHit(u) && inRect(u->position.h, u->position.v); },
        effect);
    ServeCombatEvents();
    // Waits until both passes over the force are done, so taking losses can't disturb the list
    // under them. Any applyNow but 1 leaves the losses pending.
    if (applyNow == 1 && any != 0) ApplyStepLosses(force, 0);
  }
}

int ArtilleryEffectOnUnit(ArtilleryRecord* r, UnitRecord* u, int halved) {
  if (r == nullptr || u == nullptr) return 0;
  // Neither the square nor SalvoMayHit is tested here; that is left to the caller.
  return UnitEffect(u, SalvoTables(*r, halved));
}

void SalvoEffectOnPassengers(UnitRecord* carrier, ArtilleryRecord* r, int halved) {
  if (r == nullptr || carrier == nullptr) return;
  RidersTakeEffect(carrier, SalvoTables(*r, halved));
}

int BridgeFallChance(const ArtilleryRecord& r, const BridgeRecord& b) {
  const bool he = r.missionCode == ARTY_HE;
  // Bridges read the class 5 column. With table 4 that is 20: a vehicle-laid bridge falls at 20 %,
  // one with the permanent sprite never, any other at 2 %.
  const int chance = VehicleDamageRow(he ? HeVehicleTable(r) : IcmVehicleTable(r), 5).kill;
  if (b.laidByVehicle != 0) return chance;
  return b.sprite == kPermanentBridgeSprite ? 0 : std::min(chance, 2);
}

void BridgesHitBySalvo(ArtilleryRecord* r, const ShortRect& rect) {
  bool fell = false;
  BridgeRecord* next = nullptr;
  for (BridgeRecord* b = g_bridges; b != nullptr; b = next) {
    next = b->next;  // a fallen bridge is freed
    if (PointInRect(b->point, rect) == 0) continue;
    // The roll starts at 1, so a chance of 0 never brings a bridge down.
    if (Random(100) + 1 <= BridgeFallChance(*r, *b)) {
      DestroyBridge(b);
      fell = true;
    }
  }
  // The map picture is rebuilt once for all fallen bridges, and not at all when none fell.
  if (!fell) return;
  g_combatPresenter->RebuildMapPicture();
  g_combatPresenter->DrawSituationMap();
  Presenter().RedrawMap();
}
