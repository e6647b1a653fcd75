/*
 * Asks the player for one map point at a time and hands it to the fire-mission and target-plotting
 * code. Each picker shows a prompt, waits in PickMapPoint, acts on the point only if the result is
 * non-zero, and clears the message lines on both outcomes. Shifting a target also keeps its circle
 * in the shared g_rangeCircle globals while the pick runs.
 */
#include "orders/ui/target_picking.h"

#include "gamedata/support_records.h"
#include "orders/fire_missions.h"
#include "orders/ordering_force.h"
#include "orders/target_plotting.h"
#include "orders/ui/orders_window_commands.h"
#include "orders/ui/range_circle.h"
#include "orders/ui/target_priorities_window.h"
#include "shell/cursors.h"
#include "shell/main_window.h"
#include "shell/map_interaction.h"
#include "shell/message_lines.h"
#include "shell/unit_symbols.h"

namespace {

constexpr const char* kCancelLine = "Touch a key or right click to cancel.";

int PickPoint(const char* prompt, PackedPoint* point) {
  SetMessageLines(1, 0, 0, 0, 0, prompt, kCancelLine);
  const int picked = PickMapPoint(point, CURSOR_PICK);
  return picked;
}

}  // namespace

int PickArtilleryTarget(int missionCode, ArtilleryRecord* record) {
  PackedPoint point;
  int started = 0;
  if (PickPoint(" Click to set target point", &point) != 0)
    started = StartPlayerFireMission(missionCode, point, record);
  ClearMessageLines();
  return started;
}

int PickShiftToTrp(int missionCode, ArtilleryRecord* record) {
  PackedPoint point;
  int started = 0;
  if (PickPoint(" Click on registration to shift to", &point) != 0) {
    int found = 0;
    // The found flag is dropped here, so the caller gets 0 both for a cancelled pick and for a
    // shift that did not start.
    started = ShiftToTrpAt(missionCode, point, record, &found);
  }
  ClearMessageLines();
  return started;
}

void ShiftSupportTarget(PortRecord*, std::int32_t squaredRadius, ArtilleryRecord* record,
                        AirSortieRecord* sortie) {
  if (record == nullptr && sortie == nullptr) return;
  // The battery wins when both records are given; the sortie is read only when record is null,
  // which the check above makes non-null.
  const PackedPoint centre = record != nullptr ? ShiftCentre(record->target, record->firstTarget)
                                               : ShiftCentre(sortie->target, sortie->firstTarget);
  UpdateSupportMarkerRects(0);
  RedrawMapWindow();
  g_rangeCircleCentre = centre;
  g_rangeCircleRadius = squaredRadius;
  ShortRect drawn;
  DrawTrpCircle(g_mainWindow, centre, squaredRadius, &drawn);
  PackedPoint point;
  if (PickPoint(" Click within circle to set new target point", &point) != 0) {
    // The target moves only on a result of 0; any other code leaves it alone and is reported, with
    // a null record marking a flight.
    const int failure = CheckSupportShift(record, centre, squaredRadius, point);
    if (failure == 0) {
      ApplySupportShift(record, sortie, point);
    } else {
      ShowShiftFailure(failure, record == nullptr);
      if (failure != SHIFT_TOO_FAR) RedrawMapWindow();
    }
  }
  InvalidateTrpCircle(centre, squaredRadius);
  UpdateSupportMarkerRects(0);
  g_rangeCircleCentre = centre;
  // Reached after a shift, a refusal or a cancel alike, so the radius never stays set after the
  // pick.
  g_rangeCircleRadius = 0;
  ClearMessageLines();
}

int PickAirTarget(PortRecord*, AirSortieRecord* sortie) {
  PackedPoint point;
  int started = 0;
  // The order matters: point is filled by the pick, so StartAirMission must not run after a
  // cancel.
  if (PickPoint(" Click to set target point", &point) != 0 &&
      StartAirMission(1, g_orderingForce, point, sortie) != 0) {
    InvalidateMapRect(&sortie->markerRect);
    started = 1;
  }
  ClearMessageLines();
  return started;
}
