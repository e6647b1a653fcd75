/*
 * Holds the rules behind the support lists: who may command a record, how records are numbered,
 * which buttons and popup items are open, and what a cell shows or changes to. A mission code
 * carries both the ammunition and, through an added offset, whether the battery is still
 * adjusting; small helpers split and rebuild it. Numbers are given out first and then used to look
 * records up. Cell texts and choices apply only to active records.
 */
#include "orders/support_rules.h"

#include "gamedata/battery_tube.h"
#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "setup/seat.h"
#include "setup/umpire_ai.h"
#include "toolbox/texts.h"

namespace {

constexpr int kUnitNameBase = 1000;
constexpr int kBatteryNameBase = 4000;

bool Adjusting(const ArtilleryRecord& r) {
  return r.missionCode > ARTY_ADJUST_OFFSET;
}

// Strips the adjusting offset, so that the same ammunition compares equal in both phases.
int FireCode(const ArtilleryRecord& r) {
  return Adjusting(r) ? r.missionCode - ARTY_ADJUST_OFFSET : r.missionCode;
}

bool OnMap(const UnitRecord* u) {
  return u != nullptr && u->state != UNIT_OFF_MAP;
}

bool HasRounds(const ArtilleryRecord& r, int fireCode) {
  switch (fireCode) {
    case ARTY_HE:
      return r.heRounds > 0;
    case ARTY_ICM:
      return r.icmRounds > 0;
    case ARTY_SMOKE:
      return r.smokeRounds > 0;
    default:
      return false;
  }
}

bool Capable(ArtilleryRecord& r, int fireCode) {
  switch (fireCode) {
    case ARTY_HE:
      return r.heCapable() != 0;
    case ARTY_ICM:
      return r.icmCapable() != 0;
    case ARTY_SMOKE:
      return r.smokeCapable() != 0;
    default:
      return false;
  }
}

// Changes the ammunition but keeps the phase: an adjusting mission goes on adjusting.
void SetFireCode(ArtilleryRecord* r, int fireCode) {
  r->missionCode = static_cast<int16_t>(fireCode + (Adjusting(*r) ? ARTY_ADJUST_OFFSET : 0));
}

// The ammunition cycle: HE to ICM or smoke, smoke to HE or ICM, ICM to smoke or HE.
int NextAmmunition(const ArtilleryRecord& r) {
  static const int kOrder[3][3] = {{ARTY_HE, ARTY_ICM, ARTY_SMOKE},
                                   {ARTY_SMOKE, ARTY_HE, ARTY_ICM},
                                   {ARTY_ICM, ARTY_SMOKE, ARTY_HE}};
  // Each row starts with the current ammunition, followed by its successors in order of
  // preference. With HE loaded, no ICM rounds and 5 smoke rounds, the result is smoke; when
  // neither successor has rounds, the ammunition stays.
  for (const auto& row : kOrder) {
    if (row[0] != FireCode(r)) continue;
    if (HasRounds(r, row[1])) return row[1];
    if (HasRounds(r, row[2])) return row[2];
  }
  return FireCode(r);
}

// Numbers the records this seat commands 1, 2, 3 and so on in list order and returns how many
// there are. The others get 0, which FindListedArtillery cannot return because it refuses numbers
// below 1.
template <typename Record>
int Number(Record* head) {
  int n = 0;
  for (Record* r = head; r != nullptr; r = r->next) {
    r->number = SeatCommandsPin(r->pin) ? static_cast<int16_t>(++n) : 0;
  }
  return n;
}

}  // namespace

// Outside network games every record may be commanded. In one, the pin must be the player's own
// unless the player sits in the umpire seat.
bool SeatCommandsPin(int pin) {
  if ((g_gameMode & MODE_NETWORK) == 0) return true;
  return pin == g_ownPin || g_umpireSeat != 0;
}

int NumberArtilleryRecords(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  return Number(g_forces[force].artillery);
}

int NumberAirSorties(int force) {
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  return Number(g_forces[force].airSorties);
}

// Looks up the stored numbers, so NumberArtilleryRecords must have run since the list or the seat
// last changed.
ArtilleryRecord* FindListedArtillery(int force, int n) {
  if (force < 1 || force >= FORCE_SLOTS || n <= 0) return nullptr;
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    if (r->number == n) return r;
  }
  return nullptr;
}

// Picks the first ammunition with rounds in the order HE, ICM, smoke; 0 means the battery cannot
// fire. A battery that adjusts starts in the adjusting phase.
int NewArtilleryMissionCode(const ArtilleryRecord& r) {
  // An on-map battery's munition counts say what its weapon fires; its rounds are in its tube.
  if (!BatteryHasRounds(r)) return 0;
  int code = 0;
  if (r.heRounds > 0) {
    code = ARTY_HE;
  } else if (r.icmRounds > 0) {
    code = ARTY_ICM;
  } else if (r.smokeRounds > 0) {
    code = ARTY_SMOKE;
  } else {
    return 0;
  }
  return r.adjusts != 0 ? code + ARTY_ADJUST_OFFSET : code;
}

// A record without a unit is an off-map battery and is available; one with a unit needs that unit
// on the map.
bool BatteryAvailable(const ArtilleryRecord& r) {
  return r.unit == nullptr || OnMap(r.unit);
}

ArtilleryButtons ArtilleryButtonStates(const ArtilleryRecord* r) {
  ArtilleryButtons b;
  if (r == nullptr || !BatteryAvailable(*r) || !SeatCommandsPin(r->pin)) return b;
  if (r->active != 0) {
    b.ceaseFire = b.shiftFire = b.shiftToTrp = true;
    b.registerTrp = r->adjustLevel > 2;
  } else if (r->planLockUntil == 0) {
    b.markTarget = b.shiftToTrp = true;
  }
  return b;
}

std::string FormatArtilleryNameRow(int index, const ArtilleryRecord& r) {
  // Pads the number to two digits: 7 gives "07. " and 12 gives "12. ".
  std::string row = index < 10 ? "0" : "";
  row += std::to_string(index) + ". ";
  if (r.unit != nullptr) {
    row += LoadTextString(kUnitNameBase + r.unit->nameIndex) + " (on map)";
  } else {
    row += LoadTextString(kBatteryNameBase + r.batteryNameIndex) + " (off map)";
  }
  return row;
}

std::string ArtilleryCellText(const ArtilleryRecord& r, int cell) {
  if (r.active == 0) return std::string();
  switch (cell) {
    case ARTILLERY_CELL_EFFECT:
      return Adjusting(r) ? "Adjust" : "FFE";
    case ARTILLERY_CELL_AMMO:
      switch (FireCode(r)) {
        case ARTY_HE:
          return "HE";
        case ARTY_ICM:
          return "ICM";
        case ARTY_SMOKE:
          return "Smoke";
        default:
          return std::string();
      }
    case ARTILLERY_CELL_SALVOS:
      if (r.salvosLeft == SALVOS_UNLIMITED) return "?";
      return std::to_string(int(r.salvosLeft));
    default:
      return std::string();
  }
}

std::uint32_t ArtilleryRowColor(const ArtilleryRecord& r) {
  // Availability is tested first, so a battery whose unit has left the map keeps this colour even
  // with an active mission.
  if (!BatteryAvailable(r)) return 0x808080;
  if (r.active == 0) return 0;
  return Adjusting(r) ? 0x008000 : 0xFF0000;
}

void MarkUmpireChange(ArtilleryRecord* r) {
  // The mark is set only when the umpire is using the AI and the record belongs to the computer's
  // force.
  if (g_umpireUsingAI != 0 && r->force == g_computerForce) r->umpireMark = 1;
}

void MarkUmpireChange(AirSortieRecord* s) {
  if (g_umpireUsingAI != 0 && s->force == g_computerForce) s->computerMark = 1;
}

// Choice 0 steps the cell to its next value; higher choices pick a value directly. The result is 0
// when the record is missing or idle, the cell is unknown, or the battery cannot adjust and the
// effect cell was chosen.
int ApplyArtilleryChoice(ArtilleryRecord* r, int cell, int choice) {
  if (r == nullptr || r->active == 0) return 0;
  if (cell == ARTILLERY_CELL_EFFECT && r->adjusts == 0) return 0;
  MarkUmpireChange(r);
  switch (cell) {
    case ARTILLERY_CELL_EFFECT: {
      // Choice 0 switches between adjusting and fire for effect, 1 selects adjusting, and other
      // values select fire for effect.
      const bool adjust = choice == 0 ? !Adjusting(*r) : choice == 1;
      const int fire = FireCode(*r);
      r->missionCode = static_cast<int16_t>(adjust ? fire + ARTY_ADJUST_OFFSET : fire);
      break;
    }
    case ARTILLERY_CELL_AMMO:
      if (choice == 0) {
        SetFireCode(r, NextAmmunition(*r));
      } else {
        static const int kChoices[] = {ARTY_HE, ARTY_ICM, ARTY_SMOKE};
        // Choices 1 to 3 stand for HE, ICM and smoke; ammunition without rounds leaves the mission
        // as it is.
        if (choice <= 3 && HasRounds(*r, kChoices[choice - 1])) SetFireCode(r, kChoices[choice - 1]);
      }
      break;
    case ARTILLERY_CELL_SALVOS:
      if (choice == 0) {
        // Stepping runs from 0 up to 5, then to unlimited, then back to 0. Unlimited is tested
        // first because it is a special value and not a count to add to.
        if (r->salvosLeft == SALVOS_UNLIMITED) {
          r->salvosLeft = 0;
        } else if (r->salvosLeft >= 5) {
          r->salvosLeft = SALVOS_UNLIMITED;
        } else {
          r->salvosLeft = static_cast<int8_t>(r->salvosLeft + 1);
        }
      } else if (choice == 1) {
        r->salvosLeft = SALVOS_UNLIMITED;
      } else if (choice <= 7) {
        // Choices 2 to 7 give 0 to 5 salvos: choice 5 sets 3.
        r->salvosLeft = static_cast<int8_t>(choice - 2);
      }
      break;
    default:
      return 0;
  }
  return 1;
}

// Bit 0 disables the first popup item, bit 1 the second and so on. Without an active mission all
// items of a cell are disabled: two effects, three kinds of ammunition, seven salvo values.
int ArtilleryPopupDisabledBits(const ArtilleryRecord* r, int cell) {
  const bool active = r != nullptr && r->active != 0;
  switch (cell) {
    case ARTILLERY_CELL_EFFECT:
      if (!active) return 0x3;
      return r->adjusts == 0 ? 0x1 : 0;
    case ARTILLERY_CELL_AMMO: {
      if (!active) return 0x7;
      // Capable takes a record it could modify, while this one is const, so it is given a copy.
      ArtilleryRecord copy = *r;
      int bits = 0;
      static const int kKinds[] = {ARTY_HE, ARTY_ICM, ARTY_SMOKE};
      for (int i = 0; i < 3; ++i) {
        // An item needs both the capability and rounds on hand: with only ICM lacking, the bits
        // are 0x2.
        if (!Capable(copy, kKinds[i]) || !HasRounds(copy, kKinds[i])) bits |= 1 << i;
      }
      return bits;
    }
    case ARTILLERY_CELL_SALVOS:
      return active ? 0 : 0x7F;
    default:
      return 0;
  }
}

// Bit 0x1 disables finding the target when no mission is active, and bit 0x2 finding the battery.
// A battery that is itself off the map can still be found through the unit that carries or tows
// it, if that one is on the map.
int FindMarkersDisabledBits(const ArtilleryRecord* r) {
  if (r == nullptr) return 0x3;
  int bits = r->active == 0 ? 0x1 : 0;
  const UnitRecord* u = r->unit;
  const bool findable =
      u != nullptr &&
      (OnMap(u) || ((u->carryState & CARRY_CARRIED) != 0 && OnMap(u->carrier)) ||
       ((u->carryState & CARRY_TOWED) != 0 && OnMap(u->tower)));
  if (!findable) bits |= 0x2;
  return bits;
}
