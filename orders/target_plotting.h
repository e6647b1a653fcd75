// Target points of fire missions and air strikes: target reference points, the range and
// minimum-range checks of on-map batteries, starting a player's mission and shifting a mission
// or strike within its circle.
#pragma once

#include <cstdint>

#include "combat/artillery_missions.h"
#include "toolbox/geometry.h"

struct ArtilleryRecord;
struct AirSortieRecord;
struct TrpRecord;
struct UnitRecord;

// Appends a TRP at the battery's target with its adjustment level as accuracy, owned by the
// force and this seat's PIN; nothing without memory.
void RegisterTrp(ArtilleryRecord* record, int force);
// The force's last TRP (in list order) whose 15 x 15 box holds the point; null for force 0 or 99.
TrpRecord* TrpAtPoint(PackedPoint point, int force);
// The area a TRP's symbol and accuracy digit cover on the map.
ShortRect TrpMarkerArea(const TrpRecord& trp);
// The force's first scenario TRP marker unit (placed) whose symbol holds the point, or null.
UnitRecord* TrpMarkerUnitAt(PackedPoint point, int force);

// 1 when the point lies at or beyond the minimum range of the tube the unit's battery fires
// with (gamedata/battery_tube.h).
int AboveMinimumRange(const UnitRecord* unit, PackedPoint point);
// Starts the player's mission of the code on the target after the range and restricted-area
// checks: 1 started; 0 refused, the battery's mission ended and the reason shown. A battery with
// no rounds (an on-map one's tube run dry) is refused with nothing changed and nothing shown.
// The salvo kind picks the first impact's delay (a new target, or a registered point).
int StartPlayerFireMission(int missionCode, PackedPoint target, ArtilleryRecord* record,
                           int firstSalvoKind = SALVO_FIRST);
// Shift To TRP at a map point: the ordering force's TRP there (or a scenario TRP marker, accuracy
// 5) becomes the target and its accuracy the adjustment level. 1 started; 0 refused or nothing
// there (*found tells which).
int ShiftToTrpAt(int missionCode, PackedPoint point, ArtilleryRecord* record, int* found);

// Shift failures.
constexpr int SHIFT_OUT_OF_RANGE = 1;
constexpr int SHIFT_TOO_FAR = 2;
constexpr int SHIFT_BELOW_MINIMUM = 3;
// The centre shifts are measured from: the first target when the mission was already shifted
// this orders phase, else the target.
PackedPoint ShiftCentre(PackedPoint target, PackedPoint firstTarget);
// 0 when the point is a valid new target for the shift, else the failure (an on-map battery's
// engagement range and minimum range first, then the circle).
int CheckSupportShift(const ArtilleryRecord* record, PackedPoint centre,
                      std::int32_t squaredRadius, PackedPoint point);
// The failure's alert.
void ShowShiftFailure(int failure, bool airstrike);
// Moves the battery's (or else the strike's) target to the point unless a restricted area
// forbids it (its message shown) or the battery has no rounds (nothing shown): 1 moved. The
// first shift of a phase keeps the old target as the first target and lowers the adjustment
// level by one.
int ApplySupportShift(ArtilleryRecord* record, AirSortieRecord* sortie, PackedPoint point);
