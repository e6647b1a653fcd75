/*
 * Divides a unit into parts and merges two units by moving elements, with their shares of
 * personnel, capacity and ammunition. SplitUnit checks its own conditions, but JoinTwoUnits tests
 * only for missing units, so CheckJoin has to come first. Both end a running artillery mission and
 * set loads down before any element moves, because the make-up of the unit changes under them.
 * Refusals in CheckJoin pass through Refuse, which decides whether a text appears.
 */
#include "orders/unit_organisation.h"

#include "combat/artillery_missions.h"
#include "combat/cargo.h"
#include "combat/unit_transport.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/situation_header.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/unit_operations.h"
#include "orders/support_rules.h"
#include "toolbox/sound_ids.h"

namespace {

constexpr int kOrganisationTexts = 11000;
constexpr int kTooSmallToDivide = 13;
constexpr int kNotAllowedToDivide = 14;
// Indexed by the type's splitCode, 0 to 3: code 2 gives parts of 3. SplitPartSize answers 1 for
// higher codes.
constexpr int kPartSizes[] = {1, 2, 3, 5};

bool Damaged(const UnitRecord* u) {
  return (u->flags2 & (FLAGS2_IMMOBILIZED | FLAGS2_WEAPONS_DAMAGED)) != 0;
}

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

void EndMissionWhenFiring(UnitRecord* u) {
  if ((u->carryState & CARRY_FIRING_ARTILLERY) != 0 && u->artilleryRecord != nullptr) {
    EndArtilleryMission(u->artilleryRecord);
  }
}

// Passengers and towed loads are set down before a unit changes its make-up, as the player's
// own unload and release.
void SetDownLoads(UnitRecord* u) {
  RunUnitOperation(UNIT_OP_UNLOAD, u, nullptr, UnitOpFrom::kOwnPlayer);
  ReleaseTowAsPlayer(u);
}

// Returns the code unchanged, so a check can show and return in one statement. The two excluded
// codes stay silent even with show.
int Refuse(int show, int code) {
  if (show && code != JOIN_NO_UNIT && code != JOIN_OTHER_REFUSED) ShowOrganisationMessage(code);
  return code;
}

}  // namespace

void ShowOrganisationMessage(int code) {
  g_combatPresenter->ShowAlert(1, 1, 0, 0, kSoundRefusal, kOrganisationTexts, code, nullptr);
  g_combatPresenter->RedrawMap();
}

// Any installed item number blocks the unit, including 7, the damaged item.
bool MayDivideOrJoin(const UnitRecord* unit) {
  return (unit->flags2 & FLAGS2_SIZE_CLASS) != 0 && (unit->flags3 & FLAGS3_ATTACHMENT_CLASS) == 0;
}

bool MayCommandUnitPin(const UnitRecord* unit) {
  return SeatCommandsPin(unit->pin);
}

int SplitPartSize(const UnitRecord* unit) {
  const UnitTypeRecord* type = UnitTypeOf(unit->typeId);
  if (type == nullptr || type->splitCode > 3) return 1;
  return kPartSizes[type->splitCode];
}

// With parts of 3, a unit of 10 goes to 7, 4 and 1, and 3 is returned: the unit itself is not
// counted.
int SplitUnit(UnitRecord* unit, int show) {
  if (unit == nullptr) return 0;
  if (unit->elements <= 1) {
    if (show) ShowOrganisationMessage(kTooSmallToDivide);
    return 0;
  }
  if (!MayDivideOrJoin(unit)) {
    if (show) ShowOrganisationMessage(kNotAllowedToDivide);
    return 0;
  }
  EndMissionWhenFiring(unit);
  SetDownLoads(unit);
  const int part = SplitPartSize(unit);
  // A unit no larger than one part is divided into single elements instead: 3 elements with parts
  // of 3 become three units of 1.
  const int size = unit->elements > part ? part : 1;
  const int keep = unit->elements > part ? part : 1;
  int made = 0;
  while (unit->elements > keep) {
    UnitRecord* piece = DetachUnitElements(unit, size);
    // Without a new piece the count would not fall and the loop would not end; the pieces already
    // made remain.
    if (piece == nullptr) break;
    g_combatPresenter->RefreshUnitSymbol(piece);
    ++made;
  }
  g_combatPresenter->RefreshUnitSymbol(unit);
  return made;
}

// The first failing test gives the code. The tests of the unit alone come first, so a caller can
// ask about it before an other is picked.
int CheckJoin(int show, UnitRecord* unit, UnitRecord* other) {
  if (unit == nullptr) return JOIN_NO_UNIT;
  if (!MayCommandUnitPin(unit)) return JOIN_NO_UNIT;
  if ((unit->classFlags & CLASS_WATERCRAFT) != 0) return Refuse(show, JOIN_LANDING_CRAFT);
  if (Damaged(unit)) return Refuse(show, JOIN_DAMAGED);
  if (!MayDivideOrJoin(unit)) return Refuse(show, JOIN_NOT_ALLOWED);
  if (unit->elements >= MAX_ELEMENTS) return Refuse(show, JOIN_TOO_LARGE);
  if (other == nullptr) return JOIN_ALLOWED;
  if (!MayCommandUnitPin(other)) return JOIN_OTHER_REFUSED;
  // In a network game both units need the same PIN, even when this seat may command both.
  if (NetworkGame() && unit->pin != other->pin) return JOIN_OTHER_REFUSED;
  if (unit->force != other->force) return JOIN_OTHER_REFUSED;
  if (other == unit) return Refuse(show, JOIN_WITH_ITSELF);
  if (!MayDivideOrJoin(other)) return Refuse(show, JOIN_NOT_ALLOWED);
  if (Damaged(other)) return Refuse(show, JOIN_OTHER_DAMAGED);
  if (unit->typeId != other->typeId) return Refuse(show, JOIN_UNLIKE);
  // Distance counts only after turn 0 and without the umpire tools. Squares are compared, so no
  // root is needed: offsets of 3 and 4 give 25.
  if (g_umpireTools == 0 && g_turn != 0) {
    const int dh = unit->position.h - other->position.h;
    const int dv = unit->position.v - other->position.v;
    if (dh * dh + dv * dv > g_sqRange100) return Refuse(show, JOIN_TOO_FAR);
  }
  // A unit never grows past 15 elements: a join that would is refused where the player picks
  // the pair; the selection walk merges silently up to the limit instead.
  if (show && unit->elements + other->elements > MAX_ELEMENTS) return Refuse(show, JOIN_TOO_LARGE);
  return JOIN_ALLOWED;
}

// Each pass moves one element with its share of what is left. Dividing by the remaining count lets
// the last element take the remainder: 10 personnel in 3 elements move as 3, 3 and 4, so nothing
// is lost.
int JoinTwoUnits(UnitRecord* unit, UnitRecord* other) {
  if (unit == nullptr || other == nullptr) return 1;
  EndMissionWhenFiring(other);
  EndMissionWhenFiring(unit);
  const bool hadPassengers = UnloadAllCargo(other, 2) != 0;
  ReleaseTowAsPlayer(other);
  while (unit->elements < MAX_ELEMENTS && other->elements > 0) {
    // Read before the count drops; the loop condition keeps it above 0 for the divisions.
    const int n = other->elements;
    const int personnel = other->personnel / n;
    const int capacity = other->capacity / n;
    unit->personnel = static_cast<int16_t>(unit->personnel + personnel);
    other->personnel = static_cast<int16_t>(other->personnel - personnel);
    unit->capacity = static_cast<int16_t>(unit->capacity + capacity);
    other->capacity = static_cast<int16_t>(other->capacity - capacity);
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
      const int32_t share = other->ammunition[s] / n;
      unit->ammunition[s] += share;
      other->ammunition[s] -= share;
    }
    ++unit->elements;
    --other->elements;
  }
  // Passengers board only now, when the unit has gained the other's capacity.
  if (hadPassengers) LoadMarkedUnits(unit);
  g_combatPresenter->RefreshUnitSymbol(unit);
  if (unit->state != UNIT_AWAITING_SETUP) g_combatPresenter->InvalidateMapArea(unit->frameRect);
  if (other->state != UNIT_AWAITING_SETUP) g_combatPresenter->InvalidateMapArea(other->frameRect);
  if (other->elements == 0) {
    // Comes after the redraw request, which still reads the other's frame.
    RemoveUnitFromPlay(other, 0);
  } else {
    g_combatPresenter->RefreshUnitSymbol(other);
  }
  return 0;
}
