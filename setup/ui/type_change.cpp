/*
 * Changes units from one type to another, settling first whatever the change would upset between a
 * unit and its carrier or passengers. ChangeUnitsOfType walks a force's list and hands each
 * matching unit to ChangeUnitType, which checks the problems in a fixed order and calls `ask` for
 * an answer to each. The answers share one numbering, 201 to 207, between the window's buttons and
 * the switches that act on them. Deleted units stay in the lists, marked by a horizontal position
 * of -999, until the walk is over and they are purged.
 */
#include "setup/ui/type_change.h"

#include <string>

#include "combat/unit_losses.h"
#include "gamedata/unit_life.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/ui/net_dialog_parts.h"
#include "orders/ui/deployment_window.h"
#include "setup/ui/delete_unit.h"
#include "setup/unit_type_change.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "shell/unit_symbols.h"
#include "toolbox/texts.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"
#include "toolbox/ui/main_window_state.h"
#include "toolbox/ui/ports.h"

namespace {

// The limit serves twice: AddVehiclesWhileShort stops at it, and the problem window hides its
// first solution once the unit that would grow has reached it.
constexpr int kMaxElements = 15;
constexpr int kFirstSolution = 203;

// Ids up to LAST_MARKER_KIND, and types without a record, come back as their number in digits.
// Otherwise the name is text 1000 plus the record's name index, so index 12 loads text 1012.
std::string TypeName(int typeId) {
  const UnitTypeRecord* t = typeId > LAST_MARKER_KIND ? UnitTypeOf(typeId) : nullptr;
  if (t == nullptr) return std::to_string(typeId);
  char text[256] = {};
  LoadText(text, 1000 + t->nameIndex, 0);
  return text;
}

// A button's slot fixes its answer: slot k answers 203 + k. Null slots hold their number free, so
// moving a text to another slot changes what the switches do with it. "Unload Troops" is 206 in
// problem 3 (slot 3) but 205 in problem 4 (slot 2).
struct ProblemTexts {
  std::string line;
  const char* buttons[5];
};

ProblemTexts TextsOf(int problem, const std::string& newName) {
  switch (problem) {
    case 1:
      return {"Unit to be changed is on a helicopter.  Helicopter can not carry " + newName + ".",
              {"Delete Unit", "Take Unit Off Helicopter", nullptr, nullptr, nullptr}};
    case 2:
      return {"Unit to be changed is carrying troops. " + newName + " can not carry troops.",
              {"Unload Troops", "Delete Troops", nullptr, nullptr, nullptr}};
    case 3:
      return {
          "Unit to be changed is carrying troops.  It will be overloaded after the change.",
          {"Add More Vehicles", "Accept Overloading", nullptr, "Unload Troops", "Delete Troops"}};
    default:
      return {
          "Unit to be changed is on a vehicle. The vehicle will be overloaded after the change.",
          {"Add More Vehicles", "Accept Overloading", "Unload Troops", nullptr, nullptr}};
  }
}

// A unit awaiting setup is drawn in the deployment window and not on the map, so that window is
// redrawn instead of a map rectangle.
void InvalidateFrame(UnitRecord* u) {
  if (u->state == UNIT_OFF_MAP) return;
  if (u->state == UNIT_AWAITING_SETUP)
    DrawDeploymentWindow();
  else
    InvalidateMapRect(&u->frameRect);
}

// Elements are added while the room stays below 0 and the unit has fewer than 15.
template <class Room>
void AddVehiclesWhileShort(UnitRecord* u, Room room) {
  while (u->elements < kMaxElements && room() < 0) AddShareElement(u);
}

// Answers of the overload cases: 0 go on with the change, 1 skip (return 0), 2 stop (return 1).
enum Outcome { GO_ON, SKIP_UNIT, STOP_WALK };

// Settles the unit's own passengers against the room it would have as the new type. The question
// comes back until the room is 0 or more, nothing is carried, or an answer leaves the loop. Adding
// vehicles can stop at 15 elements with the room still negative, and then the umpire is asked
// again.
Outcome OverloadedCarrier(PortRecord* window, UnitRecord* u, int newType, int* removed,
                          TypeChangeAsk ask) {
  auto room = [&] { return RoomAsType(u, newType); };
  while ((u->carryState & CARRY_CARRYING) != 0 && room() < 0) {
    switch (ask(window, u, newType, 3)) {
      case PROBLEM_SKIP:
        return SKIP_UNIT;
      case 203:
        AddVehiclesWhileShort(u, room);
        break;
      case 204:
        return GO_ON;
      case 206:
        UnloadTroops(u);
        break;
      case 207:
        DeleteTroops(u);
        *removed = 1;
        break;
      default:
        return STOP_WALK;
    }
  }
  return GO_ON;
}

// The mirror case: the unit is the passenger, and its new type may be too much for the vehicle
// under it. Added elements therefore go to the carrier, while the room is still worked out from
// the unit. The carrier is tested anew on each pass because unloading can take the unit off it.
Outcome OverloadedVehicle(PortRecord* window, UnitRecord* u, int newType, TypeChangeAsk ask) {
  auto room = [&] { return CarrierRoomAfterChange(u, newType); };
  while ((u->carryState & CARRY_CARRIED) != 0 && u->carrier != nullptr && room() < 0) {
    UnitRecord* carrier = u->carrier;
    switch (ask(window, u, newType, 4)) {
      case PROBLEM_SKIP:
        return SKIP_UNIT;
      case 203:
        AddVehiclesWhileShort(carrier, room);
        // The carrier has changed size without changing type, so its symbol is chosen again and
        // its frame redrawn here; the unit's own symbol waits for the type change.
        ChooseUnitSymbolImage(carrier);
        InvalidateFrame(carrier);
        break;
      case 204:
        return GO_ON;
      case 205:
        UnloadTroops(carrier);
        break;
      default:
        return STOP_WALK;
    }
  }
  return GO_ON;
}

}  // namespace

int TypeChangeProblemWindow(PortRecord* window, UnitRecord* u, int newType, int problem) {
  if (window != nullptr) ShowHideWindow(window, 0);
  RedrawMapWindow();
  PortRecord* saved = g_currentPort;
  PortRecord* d = NewMockDialog(DIALOG_BORDERED, 450, 275, "", nullptr);
  MarkOrderWindow(d);
  if (d == nullptr) {
    if (window != nullptr) ShowHideWindow(window, 1);
    // 2 is none of the answers the switches name, so it falls to their default and stops the walk,
    // as Cancel does.
    return 2;
  }
  SetCurrentPort(d);
  MenusHeldGreyed holdMenus;
  const std::string newName = TypeName(newType);
  const ProblemTexts texts = TextsOf(problem, newName);
  AddLabel(d, Rect(10, 10, 440, 26), "There is a problem...");
  AddLabel(d, Rect(10, 34, 440, 50),
           "I can't change " + TypeName(u->typeId) + " id " + std::to_string(u->unitId) +
               " into a " + newName + ".");
  AddLabel(d, Rect(10, 56, 440, 88), texts.line);
  AddLabel(d, Rect(10, 96, 440, 112), "Possible Solutions:");
  // The place in this array gives the id: entry k becomes button 201 + k, so Skip is 201, Cancel
  // 202 and the five solutions 203 to 207.
  const char* all[7] = {"Skip",           "Cancel",         texts.buttons[0], texts.buttons[1],
                        texts.buttons[2], texts.buttons[3], texts.buttons[4]};
  // The unit that "Add More Vehicles" would enlarge: the carrier in problem 4, otherwise the unit
  // itself.
  UnitRecord* grown = problem == 4 ? u->carrier : u;
  for (int k = 0; k < 7; ++k) {
    DialogItem* item = AddRadio(d, Rect(20, 120 + 21 * k, 38, 134 + 21 * k),
                                all[k] != nullptr ? all[k] : "", 201 + k, false);
    // At 15 elements nothing more can be added, and the same question would only come back, so
    // that button is hidden.
    const bool full = k == 2 && (problem == 3 || problem == 4) && grown != nullptr &&
                      grown->elements >= kMaxElements;
    if (item != nullptr && (all[k] == nullptr || full)) item->visible = 0;
  }
  ShowDialog(d);
  int answer = 0;
  while (answer == 0) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    // A waiting network message stops the dialog taking events: it answers Cancel so that
    // the umpire is never left with a window that cannot be answered.
    if (index == HIT_NETWORK_MESSAGE) answer = PROBLEM_CANCEL;
    if (id >= 201 && id <= 207) {
      DialogItem* item = FindDialogItem(d, id);
      // Hidden buttons keep their ids but are not accepted as answers, so the callers get only
      // solutions that were on offer.
      if (item != nullptr && item->visible != 0) answer = int(id);
    }
  }
  SetCurrentPort(saved == d ? nullptr : saved);
  DisposeProgramWindow(d);
  if (window != nullptr) ShowHideWindow(window, 1);
  RedrawMapWindow();
  return answer;
}

// All forces are searched, so a passenger is found whichever list it is in, and `tower` catches
// towed units as well as those riding. The walk reads u->next after DeleteUnit, which relies on
// the deleted record staying linked until the purge.
void DeleteTroops(UnitRecord* carrier) {
  bool samTeam = false;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (u == carrier || u->position.h == -999) continue;
      if (u->carrier != carrier && u->tower != carrier) continue;
      // Noted before the deletion, because the carrier's range is reset only after the passengers
      // are gone.
      samTeam = samTeam || (u->flags2 & FLAGS2_FIRES_FROM_CARRIER) != 0;
      DeleteUnit(u, nullptr);
    }
  }
  UpdateCarrierLoadFlags(carrier);
  if (samTeam) ResetRangeWithoutSamTeam(carrier);
  carrier->load = 0;
  carrier->carryState = std::uint16_t(carrier->carryState & ~(CARRY_CARRYING | CARRY_TOWING));
}

int ChangeUnitType(PortRecord* window, UnitRecord* u, int newType, int* removed,
                   TypeChangeAsk ask) {
  // 1. On a helicopter that cannot lift the new type, or may not carry its kind.
  UnitRecord* carrier = (u->carryState & CARRY_CARRIED) != 0 ? u->carrier : nullptr;
  // The helicopter test comes first because it alone offers a choice: delete the unit or take it
  // off. Either a weight above the lift capacity, say 3000 kg against 2500, or a refusal of the
  // new kind raises it.
  if (carrier != nullptr && (carrier->classFlags & CLASS_HELICOPTER) != 0) {
    const UnitTypeRecord* t = UnitTypeOf(newType);
    const UnitTypeRecord* lift = UnitTypeOf(carrier->typeId);
    if ((t != nullptr && lift != nullptr && t->weightKg > lift->towCapacityKg) ||
        CarrierRefusesType(u, newType)) {
      switch (ask(window, u, newType, 1)) {
        case PROBLEM_SKIP:
          return 0;
        case 203:
          // The deleted unit's personnel leave the helicopter's load: 12 aboard less a unit of 4
          // leaves 8. The unit is gone, so the change ends here and the walk goes on to the next
          // one.
          carrier->load = std::int16_t(carrier->load - u->personnel);
          DeleteUnit(u, nullptr);
          *removed = 1;
          return 0;
        case 204:
          LeaveCarrier(u);
          break;
        default:
          return 1;
      }
    }
  }
  // Any other carrier that may not carry the new kind is left at once, before its room is asked.
  if (CarrierRefusesType(u, newType)) LeaveCarrier(u);
  // 2. Troops aboard a type that carries none.
  const UnitTypeRecord* newRecord = UnitTypeOf(newType);
  // A type without a record skips this question. Passengers that are unloaded or deleted here no
  // longer count in the overload check that follows.
  if ((u->carryState & CARRY_CARRYING) != 0 && newRecord != nullptr &&
      newRecord->troopCapacity == 0) {
    switch (ask(window, u, newType, 2)) {
      case PROBLEM_SKIP:
        return 0;
      case 203:
        UnloadTroops(u);
        break;
      case 204:
        DeleteTroops(u);
        *removed = 1;
        break;
      default:
        return 1;
    }
  }
  // 3. and 4. Overloads, asked again while they last.
  switch (OverloadedCarrier(window, u, newType, removed, ask)) {
    case SKIP_UNIT:
      return 0;
    case STOP_WALK:
      return 1;
    default:
      break;
  }
  switch (OverloadedVehicle(window, u, newType, ask)) {
    case SKIP_UNIT:
      return 0;
    case STOP_WALK:
      return 1;
    default:
      break;
  }
  // 5. The change.
  const ShortRect source = u->symbolSourceCell;
  ApplyUnitTypeChange(u, newType);
  ChooseUnitSymbolImage(u);
  const ShortRect& now = u->symbolSourceCell;
  if (now.top != source.top || now.left != source.left || now.bottom != source.bottom ||
      now.right != source.right)
    InvalidateFrame(u);
  SplitIntoSingleElements(u);
  return 0;
}

// Nothing happens when both types are the same, either is 0, or the force is out of range. Units
// changed before a stopping answer keep their new type.
void ChangeUnitsOfType(PortRecord* window, int mode, int force, int from, int to,
                       TypeChangeAsk ask) {
  if (from == to || from == 0 || to == 0 || force < 1 || force >= FORCE_SLOTS) return;
  int removed = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->typeId != from || u->position.h == -999 || !UnitConcernedByChange(u, mode)) continue;
    if (ChangeUnitType(window, u, to, &removed, ask) != 0) break;
  }
  // Purging waits until the walk is over, since the loop still follows the links of deleted units.
  // It covers more than the one force because DeleteTroops can delete passengers from other
  // forces' lists, and it also runs after a stopped walk.
  if (removed != 0)
    for (int f = 1; f <= 8; ++f) PurgeRemovedUnits(f);
}
