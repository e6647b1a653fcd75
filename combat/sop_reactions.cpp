/*
 * Carries out the standing reactions of units to being hit, being fired on, firing or making
 * contact. RunSopReactions walks the forces' lists; for each unit the events are taken in a fixed
 * order, ReactByField looks up the choices for the event in kFields, and DoSopReaction turns a
 * choice into a stop, a withdrawal, smoke or unloading. Marks in sop.word1 outlast the pass and
 * keep an event from being answered again, while DoneFlags spans one pass over one unit.
 */
#include "combat/sop_reactions.h"

#include "combat/bridges.h"
#include "combat/cargo.h"
#include "combat/fire_helpers.h"
#include "combat/fire_presenter.h"
#include "combat/smoke_clouds.h"
#include "combat/visibility.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/game_globals.h"

namespace {

// The four move choices and the Unload choice of a field, as (word, bit).
struct FieldBits {
  int word;
  uint16_t stop, stopSmoke, reverse, reverseSmoke;
  int unloadWord;
  uint16_t unload;
  uint16_t handled;  // word 1
};

// Indexed by the SOP_FIELD_ constants, which start at 1, so entry 0 stays empty. The last field
// has its moves in word 0 but its Unload bit in word 1, hence the separate unloadWord.
constexpr FieldBits kFields[5] = {
    {},
    {0, 0x0004, 0x0008, 0x0010, 0x0020, 0, 0x0040, SOP_MARK_FIRED_ON},
    {0, 0x0080, 0x0100, 0x0200, 0x0400, 0, 0x0800, SOP_MARK_FIRED},
    {1, 0x0002, 0x0004, 0x0008, 0x0010, 1, 0x0020, SOP_MARK_HIT},
    {0, 0x1000, 0x2000, 0x4000, 0x8000, 1, 0x0001, SOP_MARK_SPOTTED},
};

constexpr uint16_t kSmokePopped = SOP_MARK_SMOKE;  // word 1
constexpr uint16_t kUnloadChoices0 = SOP_UNLOAD_CHOICES0;
constexpr uint16_t kUnloadChoices1 = SOP_UNLOAD_CHOICES1;
constexpr uint16_t kSmokeChoices0 = SOP_SMOKE_CHOICES0;
constexpr uint16_t kSmokeChoices1 = SOP_SMOKE_CHOICES1;
constexpr uint16_t kComputerReverse0 = 0x0010 | 0x0200;

constexpr int kSmokeSquareMetres = 200;
constexpr int kSmokeSeconds[2] = {90, 150};
constexpr int kGeneratorSmokeSeconds[2] = {420, 480};
constexpr int kSmokeCooldownSeconds = 120;
constexpr int kSmokeSound = 19475;
constexpr int kComputerHoldTask = 33;
constexpr int kComputerHoldReverseM = 300;
constexpr int kComputerShortReverseM = 100;

// Shared by the fields of one pass, so a unit that has stopped for one event does not stop again
// for the next.
struct DoneFlags {
  int smoke = 0, stop = 0, reverse = 0, unload = 0;
};

uint16_t& Word(UnitRecord* u, int word) {
  return word == 0 ? u->sop.word0 : u->sop.word1;
}
bool Chosen(UnitRecord* u, int word, uint16_t bit) {
  return (Word(u, word) & bit) != 0;
}

// The first move chosen for the field, then its Unload; the result of the last one tried.
int ReactByField(UnitRecord* u, int field, DoneFlags& done) {
  const FieldBits& f = kFields[field];
  int out = 0;
  int a = 0;
  // The choices with smoke are tested before the plain ones, so if several bits are set the one
  // with smoke wins and a single move is made.
  if (Chosen(u, f.word, f.stopSmoke))
    a = DoSopReaction(SOP_STOP_AND_SMOKE, field, &out, u, &done.smoke, &done.stop);
  else if (Chosen(u, f.word, f.reverseSmoke))
    a = DoSopReaction(SOP_REVERSE_AND_SMOKE, field, &out, u, &done.smoke, &done.reverse);
  else if (Chosen(u, f.word, f.stop))
    a = DoSopReaction(SOP_STOP, field, &out, u, &done.stop, nullptr);
  else if (Chosen(u, f.word, f.reverse))
    a = DoSopReaction(SOP_REVERSE, field, &out, u, &done.reverse, nullptr);
  // Overwrites the move's result: when Unload is refused after a successful stop, the caller sees
  // 0 and goes on to the next field.
  if (Chosen(u, f.unloadWord, f.unload))
    a = DoSopReaction(SOP_UNLOAD, field, &out, u, &done.unload, nullptr);
  // Set even when no choice was made, so the event is not looked at again while the mark stands.
  u->sop.word1 |= f.handled;
  return a;
}

bool Handled(const UnitRecord* u, int field) {
  return (u->sop.word1 & kFields[field].handled) != 0;
}

void RefreshUnit(UnitRecord* u) {
  Presenter().RefreshUnitSymbol(u);
  UpdateUnitVisibility(u);
}

bool ComputerUnit(const UnitRecord* u) {
  return g_computerOpponent != 0 && u->force == g_computerForce;
}

int ClampInside(int value, int low, int high) {
  return std::max(low + 1, std::min(high - 1, value));
}

}  // namespace

void RunSopReactions() {
  for (int f = 1; f < FORCE_SLOTS; ++f)
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next)
      if (u->state != UNIT_OFF_MAP) RunUnitSopReactions(u);
}

// A hit outranks being fired on, then comes firing, then contact. A later event is tried only
// while the earlier ones gave 0; one skipped that way keeps its mark clear, so a later call can
// still answer it.
void RunUnitSopReactions(UnitRecord* u) {
  DoneFlags done;
  int a = 0;
  if ((u->flags4 & FLAGS4_HIT) != 0 && !Handled(u, SOP_FIELD_HIT))
    a = ReactByField(u, SOP_FIELD_HIT, done);
  if (a == 0 && (u->flags3 & FLAGS3_FIRED_ON) != 0 && !Handled(u, SOP_FIELD_FIRED_ON))
    a = ReactByField(u, SOP_FIELD_FIRED_ON, done);
  if (a == 0 && (u->flags1 & FLAGS1_FIRED) != 0 && !Handled(u, SOP_FIELD_FIRED))
    a = ReactByField(u, SOP_FIELD_FIRED, done);
  if (a == 0 && (u->flags4 & FLAGS4_CONTACT) != 0 && !Handled(u, SOP_FIELD_SPOTTED))
    a = ReactByField(u, SOP_FIELD_SPOTTED, done);
  if (done.unload) {
    u->sop.word0 &= uint16_t(~kUnloadChoices0);
    u->sop.word1 &= uint16_t(~kUnloadChoices1);
  }
}

// For the smoke kinds f1 is the smoke flag and f2 the flag of the move; for the others f1 belongs
// to the reaction itself.
int DoSopReaction(int kind, int field, int* out, UnitRecord* u, int* f1, int* f2) {
  const bool smokeFree = (u->sop.word1 & kSmokePopped) == 0;
  const auto reversed = [u] { return (u->sop.word1 & SOP_MARK_REVERSED) != 0; };
  int result = 0;
  switch (kind) {
    case SOP_STOP:
      if (f1 == nullptr || *f1) return 0;
      SopStop(u);
      *f1 = 1;
      return 1;
    case SOP_STOP_AND_SMOKE:
    case SOP_REVERSE_AND_SMOKE:
      if (f1 != nullptr && !*f1 && smokeFree) {
        PopSmokeIfReady(u);
        *f1 = 1;
        // Marked whether or not PopSmokeIfReady released a cloud, so the attempt is not repeated
        // while the mark stands.
        u->sop.word1 |= kSmokePopped;
        result = 1;
      }
      if (f2 == nullptr || *f2) return result;
      if (kind == SOP_STOP_AND_SMOKE) {
        SopStop(u);
      } else {
        // A unit already marked as reversed keeps its present orders; the result then tells of the
        // smoke alone.
        if (reversed()) return result;
        SopWithdraw(u, field, out);
        u->sop.word1 |= SOP_MARK_REVERSED;
      }
      *f2 = 1;
      return 1;
    case SOP_REVERSE:
      if (f1 == nullptr || *f1 || reversed()) return 0;
      SopWithdraw(u, field, out);
      *f1 = 1;
      u->sop.word1 |= SOP_MARK_REVERSED;
      return 1;
    case SOP_UNLOAD: {
      // A refusal leaves the flag clear, so another field may still try to unload.
      if (f1 == nullptr || *f1 || !MaySetDownHere(u)) return 0;
      SopUnload(u);
      *f1 = 1;
      u->sop.word1 |= SOP_MARK_UNLOADED;
      return 1;
    }
    default:
      return 0;
  }
}

void SopStop(UnitRecord* u) {
  u->orderCount = 0;
  // Every aircraft holds the moving posture: only a ground unit halts.
  if (u->posture == POSTURE_MOVING && (u->classFlags & CLASS_AIRCRAFT) == 0)
    u->posture = POSTURE_HALTED;
  else if (IsHelicopter(u))
    SetAltitudeState(u, ALTITUDE_NOE);
  RefreshUnit(u);
}

void SopWithdraw(UnitRecord* u, int field, int* out) {
  if (out != nullptr) *out = 0;
  u->orderCount = 0;
  if (IsHelicopter(u))
    SetAltitudeState(u, ALTITUDE_NOE);
  else if ((u->classFlags & CLASS_AIRCRAFT) == 0)
    u->posture = POSTURE_MOVING;
  RefreshUnit(u);
  if (!ComputerUnit(u)) {
    const int metres =
        field >= 1 && field <= 4 ? u->sop.reverseDistance[field - 1] : SOP_DEFAULT_REVERSE_M;
    AddMoveOrder(0, u, ORDER_MOVE_REVERSE, WithdrawPoint(u, metres), 0);
    AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
    return;
  }
  if (out != nullptr) *out = 1;
  const PackedPoint start = u->position;
  // A unit on the holding task backs off 300 metres and stays there; the others go back 100 metres
  // and then return to where they stood.
  if (u->taskCode == kComputerHoldTask) {
    AddMoveOrder(0, u, ORDER_MOVE_REVERSE, WithdrawPoint(u, kComputerHoldReverseM), 0);
  } else {
    AddMoveOrder(0, u, ORDER_MOVE_REVERSE, WithdrawPoint(u, kComputerShortReverseM), 0);
    AddMoveOrder(0, u, ORDER_MOVE, start, 0);
  }
  AddUnitOrder(u, ORDER_HALT, 0, 0, 0);
  // Turns on the plain reverse choice for later fired-on and fired events.
  u->sop.word0 |= kComputerReverse0;
}

PackedPoint WithdrawPoint(const UnitRecord* u, int metres) {
  // Per facing 0..7 (north, clockwise): the direction that backs away from it.
  static constexpr int kDh[8] = {0, -1, -1, -1, 0, 1, 1, 1};
  static constexpr int kDv[8] = {1, 1, 0, -1, -1, -1, 0, 1};
  // At 20 metres per map unit, 100 metres give 5 units; facing 1 then moves the point 5 left and 5
  // down. A scale of zero gives no movement.
  const int d = g_metersPerUnit != 0 ? metres / g_metersPerUnit : 0;
  const int facing = u->facing & 7;
  int h = u->position.h;
  int v = u->position.v;
  if (kDh[facing] != 0)
    h = ClampInside(h + kDh[facing] * d, g_mapInnerRect.left, g_mapInnerRect.right);
  if (kDv[facing] != 0)
    v = ClampInside(v + kDv[facing] * d, g_mapInnerRect.top, g_mapInnerRect.bottom);
  return PackedPoint{int16_t(v), int16_t(h)};
}

void SopUnload(UnitRecord* u) {
  if ((u->carryState & CARRY_CARRYING) != 0) {
    UnloadAllCargo(u, 0);
  }
  u->sop.word0 &= uint16_t(~kUnloadChoices0);
  u->sop.word1 &= uint16_t(~kUnloadChoices1);
}

void PopSmokeIfReady(UnitRecord* u) {
  if (u->smokeCharges > 0 && u->smokeCooldown == 0) PopSmoke(u);
}

void PopSmoke(UnitRecord* u) {
  const bool generator = u->typeId == TYPE_SMOKE_GENERATOR;
  // Halving before doubling keeps the side even: at 60 metres per map unit 200 metres make 3
  // units, the half is 1 and the side 2.
  const int half = g_metersPerUnit != 0 ? kSmokeSquareMetres / g_metersPerUnit / 2 : 0;
  SalvoDescription cloud = SquareSheaf(u->position, 2 * half);
  const int* seconds = generator ? kGeneratorSmokeSeconds : kSmokeSeconds;
  cloud.smokeMinimum = seconds[0];
  cloud.smokeMaximum = seconds[1];
  // The generator spends no charge here and starts no cooldown below.
  if (!generator && u->smokeCharges > 0) u->smokeCharges = uint8_t(u->smokeCharges - 1);
  // Once no charge is left the smoke choices are cleared, so ReactByField passes on to the plain
  // stop and reverse.
  if (u->smokeCharges < 1) {
    u->sop.word0 &= uint16_t(~kSmokeChoices0);
    u->sop.word1 &= uint16_t(~kSmokeChoices1);
  }
  if (!generator) {
    u->smokeCooldown = kSmokeCooldownSeconds;
    Presenter().PlaySound(kSmokeSound);
  }
  // Kind 0 is neither dust nor artillery smoke, so thermal opacity rests on the vehicle preference
  // and the unit's type.
  AddSmokeCloud(cloud, 0, u);
}
