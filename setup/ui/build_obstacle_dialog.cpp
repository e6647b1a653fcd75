// The Build Obstacle dialog: the obstacle's type, what it does to movement, how it can be
// breached and with how much labour, its name and the forces that know it.
#include <cstring>

#include "gamedata/preferences.h"
#include "gamedata/support_records.h"
#include "network/ui/number_range_error.h"
#include "setup/field_works.h"
#include "setup/ui/engineering_tools.h"
#include "setup/ui/known_to_boxes.h"
#include "setup/ui/tool_dialog_parts.h"
#include "shell/dialog_utilities.h"
#include "shell/map_window.h"
#include "shell/menu_states.h"
#include "toolbox/colors.h"
#include "toolbox/ui/dialog_event_step.h"
#include "toolbox/ui/dialogs.h"

using namespace tooldlg;

namespace {

// The five type ids from kDitch to kBarricadeWire must stay consecutive, since ChooseType clears
// them in one loop. Both "?" buttons share kHelp and therefore open the same help.
enum : int {
  kDitch = 201,
  kBarricade = 202,
  kWireOnly = 203,
  kDitchWire = 204,
  kBarricadeWire = 205,
  kTracked = 206,
  kWheeled = 207,
  kDismounted = 208,
  kManual = 209,
  kSquadHours = 210,
  kSquadMinutes = 211,
  kVehicle = 212,
  kVehicleHours = 213,
  kVehicleMinutes = 214,
  kLineCharge = 215,
  kBridge = 216,
  kDefaults = 217,
  kHelp = 218,
  kName = 219,
  kManpowerLimit = 220,
  kVehicleLimit = 221,
};

// The highest number one field may hold. The event loop calls CheckFieldLimit with buttons and
// boxes too, and ids without an entry here simply go unchecked.
struct FieldLimit {
  int id;
  int limit;
};
// Squad and vehicle minutes have no limit while typing.
constexpr FieldLimit kLimits[] = {{kTracked, 100},     {kWheeled, 100},      {kDismounted, 100},
                                  {kSquadHours, 48},   {kVehicleHours, 48},  {kManpowerLimit, 125},
                                  {kVehicleLimit, 125}};

void SetValue(PortRecord* d, int id, int value) {
  SetItemValue(d, id, 0, value);
  if (DialogItem* item = FindDialogItem(d, id)) DrawDialogItem(d, item);
}

// Takes one snapshot of the whole dialog. Both the defaults and the final record are worked out
// from such a snapshot, so a new control has to be read here to reach either.
ObstacleDialogValues ReadValues(PortRecord* d) {
  ObstacleDialogValues v;
  v.ditch = GetItemValue(d, kDitch, 0);
  v.barricade = GetItemValue(d, kBarricade, 0);
  v.wireOnly = GetItemValue(d, kWireOnly, 0);
  v.ditchWire = GetItemValue(d, kDitchWire, 0);
  v.barricadeWire = GetItemValue(d, kBarricadeWire, 0);
  v.tracked = FieldNumber(d, kTracked);
  v.wheeled = FieldNumber(d, kWheeled);
  v.dismounted = FieldNumber(d, kDismounted);
  v.manual = GetItemValue(d, kManual, 0);
  v.squadHours = FieldNumber(d, kSquadHours);
  v.squadMinutes = FieldNumber(d, kSquadMinutes);
  v.manpowerLimit = FieldNumber(d, kManpowerLimit);
  v.vehicle = GetItemValue(d, kVehicle, 0);
  v.vehicleHours = FieldNumber(d, kVehicleHours);
  v.vehicleMinutes = FieldNumber(d, kVehicleMinutes);
  v.vehicleLimit = FieldNumber(d, kVehicleLimit);
  v.lineCharge = GetItemValue(d, kLineCharge, 0);
  v.bridge = GetItemValue(d, kBridge, 0);
  GetItemText(d, kName, 0, v.name);
  v.name[15] = '\0';
  v.knownMask = KnownMaskFromBoxes(d);
  return v;
}

// The dialog's "Default Settings" for the chosen type.
void SetObstacleDefaults(PortRecord* d) {
  ObstacleDialogValues v = ReadValues(d);
  // The defaults need a base type, and a wire box alone does not count as one. With none chosen
  // the fields stay as they are.
  if (v.ditch == 0 && v.barricade == 0 && v.wireOnly == 0) return;
  ApplyObstacleDefaults(&v);
  // The manpower limit, vehicle limit, name and known-to boxes are not written back, so what was
  // entered there survives a change of type.
  SetFieldNumber(d, kTracked, v.tracked);
  SetFieldNumber(d, kWheeled, v.wheeled);
  SetFieldNumber(d, kDismounted, v.dismounted);
  SetValue(d, kManual, v.manual);
  SetFieldNumber(d, kSquadHours, v.squadHours);
  SetFieldNumber(d, kSquadMinutes, v.squadMinutes);
  SetValue(d, kVehicle, v.vehicle);
  SetFieldNumber(d, kVehicleHours, v.vehicleHours);
  SetFieldNumber(d, kVehicleMinutes, v.vehicleMinutes);
  SetValue(d, kLineCharge, v.lineCharge);
  SetValue(d, kBridge, v.bridge);
}

// Only the clicked type (with its "+ Wire" box as it was, or toggled) stays chosen.
void ChooseType(PortRecord* d, int type, int wireBox) {
  for (int id = kDitch; id <= kBarricadeWire; ++id) {
    // The wire box keeps its old value here because the toggle below reads it. With wireBox 0 both
    // wire boxes are cleared, so clicking "Ditch" gives a ditch without wire, while clicking its
    // "+ Wire" gives the ditch and flips the wire.
    if (id != wireBox) SetValue(d, id, 0);
  }
  SetValue(d, type, 1);
  if (wireBox != 0) SetValue(d, wireBox, GetItemValue(d, wireBox, 0) ? 0 : 1);
  // Runs last, when the new type and wire are in place to be read, and replaces the crossing and
  // breaching values typed for the earlier type.
  SetObstacleDefaults(d);
}

// A number above its field's limit: the alert, and the limit in the field.
void CheckFieldLimit(PortRecord* d, int id) {
  for (const FieldLimit& f : kLimits) {
    // With 60 in the squad hours the alert is given 0 and 48, and 48 is put in the field; 48
    // itself passes.
    if (f.id != id || FieldNumber(d, id) <= f.limit) continue;
    ShowNumberRangeError(0, f.limit);
    SetFieldNumber(d, id, f.limit);
    DrawMockDialog(d, 0);
  }
}

// The label starts 5 past the field. For squad hours, 125 + 25 + 5 + 90 = 245, exactly where the
// minutes field begins, so a wider field or label there would run into its neighbour.
void LabelledField(PortRecord* d, int id, int left, int top, int width, int digits, int value,
                   const char* label, int labelWidth) {
  NumberField(d, id, left, top, left + width, top + 18, digits, value);
  Label(d, left + width + 5, top + 1, left + width + 5 + labelWidth, label);
}

PortRecord* MakeObstacleDialog(int force) {
  const PackedPoint at = g_prefs.adminWindowPos;
  PortRecord* d = NewMockDialog(DIALOG_OK_CANCEL, 410, 450, "Build Obstacle", &at);
  MarkOrderWindow(d);
  if (d == nullptr) return nullptr;
  SetCurrentPort(d);
  Label(d, 10, 25, 400, "Select Type of Obstacle:");
  PictureToggle(d, kDitch, 10, 48, "Ditch", 0, true);
  PictureToggle(d, kBarricade, 10, 67, "Barricade", 0, true);
  PictureToggle(d, kWireOnly, 10, 86, "Wire Only", 0, true);
  PictureToggle(d, kDitchWire, 100, 48, "+ Wire", 0, false);
  PictureToggle(d, kBarricadeWire, 100, 67, "+ Wire", 0, false);
  Label(d, 10, 105, 190, "Enter Countermobility Effects:");
  PushButton(d, kHelp, "?", R(195, 105, 210, 120));
  NumberField(d, kTracked, 10, 125, 40, 145, 3, 100);
  Label(d, 45, 127, 400, "% of normal speed = crossing speed for tracked vehicles");
  NumberField(d, kWheeled, 10, 150, 40, 170, 3, 100);
  Label(d, 45, 152, 400, "% of normal speed = crossing speed for wheeled vehicles");
  NumberField(d, kDismounted, 10, 175, 40, 195, 3, 75);
  Label(d, 45, 177, 400, "% of normal speed = crossing speed for dismounted infantry");
  Label(d, 10, 205, 230, "Specify Effective Breaching Methods:");
  PushButton(d, kHelp, "?", R(235, 205, 250, 220));
  PictureToggle(d, kManual, 10, 225, "Manual Labor:", 0, false);
  LabelledField(d, kSquadHours, 125, 223, 25, 2, 0, "Squad Hours +", 90);
  LabelledField(d, kSquadMinutes, 245, 223, 30, 3, 0, "Squad Minutes", 100);
  Label(d, 32, 245, 120, "Manpower Limit:");
  // Unlike the crossing speeds and labour times, which SetObstacleDefaults writes again at the end
  // of this function, the 20 men here and the 2 vehicles below are the real starting values.
  LabelledField(d, kManpowerLimit, 125, 243, 30, 3, 20, "Men", 60);
  PictureToggle(d, kVehicle, 10, 265, "Vehicle Mechanical Labor:", 0, false);
  // The row is full: the fields sit close to their labels so that both labels fit the dialog.
  LabelledField(d, kVehicleHours, 170, 263, 25, 2, 0, "Vehicle Hours +", 80);
  LabelledField(d, kVehicleMinutes, 285, 263, 30, 3, 0, "Vehicle Minutes", 85);
  Label(d, 32, 285, 120, "Vehicle Limit:");
  LabelledField(d, kVehicleLimit, 125, 283, 30, 3, 2, "Vehicles", 60);
  PictureToggle(d, kLineCharge, 10, 303, "Explosive Line Charge", 0, false);
  PictureToggle(d, kBridge, 10, 320, "Vehicle Launched Bridge", 0, false);
  Label(d, 10, 344, 160, "Optional Obstacle Name:");
  const ShortRect nameRect = R(170, 344, 300, 361);
  if (DialogItem* name =
          AddDialogItem(d, 1, &nameRect, "", 0, 0, 1, g_black, ITEM_EDIT_TEXT, kName, 0, 10)) {
    name->maxLength = 15;
  }
  AddKnownToBoxes(d, force, 371);
  // Below the second row of known-to boxes, which reaches down to 426.
  PushButton(d, kDefaults, "Default Settings", R(10, 428, 110, 446));
  // The dialog opens as a ditch with wire. The type has to be set before the defaults are asked
  // for, as SetObstacleDefaults returns at once when no type is on.
  SetValue(d, kDitch, 1);
  SetValue(d, kDitchWire, 1);
  SetObstacleDefaults(d);
  FocusDialogItem(d, kTracked, 0);
  return d;
}

}  // namespace

// Gives 0 for OK, 1 for cancel, Escape or a dialog that could not be made, and -999 when a network
// message ends it. Once the dialog exists, a non-null filled is rewritten on every exit, cancel
// included, so the caller must go by the result and not by the record's contents.
int BuildObstacleDialog(int force, ObstacleRecord* filled) {
  PortRecord* saved = g_currentPort;
  PortRecord* d = MakeObstacleDialog(force);
  if (d == nullptr) return 1;
  MenusHeldGreyed holdMenus;
  ShowToolWindow(d);
  int result = 1;
  for (;;) {
    int index = 0;
    std::int32_t id = 0;
    DialogEventStep(1, d, &index, &id, nullptr, 0);
    if (index == 1) {
      result = 0;
      break;
    }
    if (index == 2 || index == HIT_ESCAPE) break;
    if (index == HIT_NETWORK_MESSAGE) {
      result = -999;
      break;
    }
    if (index == HIT_TITLE_DRAG) {
      DragToolWindow(d, &g_prefs.adminWindowPos);
      continue;
    }
    if (index == HIT_TAB_IN_EDIT) {
      CycleEditFocus(d);
      continue;
    }
    if (index <= 3) continue;
    CheckFieldLimit(d, id);
    if (id == kDitch || id == kBarricade || id == kWireOnly) {
      ChooseType(d, id, 0);
    } else if (id == kDitchWire) {
      ChooseType(d, kDitch, kDitchWire);
    } else if (id == kBarricadeWire) {
      ChooseType(d, kBarricade, kBarricadeWire);
    } else if (id == kManual || id == kVehicle || id == kLineCharge || id == kBridge) {
      // The breaching methods are independent of one another, so the clicked box flips and the
      // rest stay; the obstacle types above exclude each other.
      SetValue(d, id, GetItemValue(d, id, 0) ? 0 : 1);
    } else if (id >= KNOWN_TO_FIRST_BOX && id < KNOWN_TO_FIRST_BOX + 8) {
      ToggleKnownToBox(d, id);
    } else if (id == kDefaults) {
      SetObstacleDefaults(d);
    } else if (id == kHelp) {
      ShowHideWindow(d, 0);
      RedrawMapWindow();
      const int help = ShowHelpText(1, nullptr);
      RedrawMapWindow();
      ReshowToolWindow(d);
      // A -999 from the help ends this dialog as well, with the same result as a network message
      // that arrives in the loop.
      if (help == -999) {
        result = -999;
        break;
      }
    }
  }
  if (filled != nullptr) {
    // The location is the caller's and no control holds it, so it is carried over the clearing of
    // the record. The values have to be read before CloseToolWindow takes the dialog away.
    const PackedPoint point = filled->location;
    *filled = ObstacleRecord{};
    filled->location = point;
    ObstacleFromDialogValues(ReadValues(d), force, filled);
  }
  CloseToolWindow(d, saved);
  return result;
}
