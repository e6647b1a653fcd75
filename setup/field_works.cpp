/*
 * Creates obstacles, entrenchments and landing zones, and converts the obstacle dialog's values.
 * ApplyObstacleDefaults fills in figures for the chosen kind, ObstacleFromDialogValues turns the
 * values into a record, and NewObstacle copies such a record into the game's list and draws it.
 * The conversion sets no location, so the caller must do so before NewObstacle. The three
 * functions that make works use g_combatPresenter directly, so it has to be set by then.
 */
#include "setup/field_works.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gamedata/combat_presenter.h"
#include "gamedata/support_records.h"

namespace {

// Works are centred on their point: obstacles and entrenchments 11 map units square, bridges
// and landing zones 15.
ShortRect CentredRect(PackedPoint p, int half, int size) {
  // With half 5 and size 11, a point at 100 spans 95 to 106, so that the point's own unit is the
  // middle one.
  const int top = p.v - half;
  const int left = p.h - half;
  return ShortRect{int16_t(top), int16_t(left), int16_t(top + size), int16_t(left + size)};
}

// Takes the head by reference so that an empty list is filled the same way as a longer one. The
// record's next must be null; the callers ensure it by value-initialising the record.
template <class R>
void Append(R*& head, R* record) {
  R** link = &head;
  while (*link != nullptr) link = &(*link)->next;
  *link = record;
}

// Limits of men or vehicles that count at once: a negative number counts one, more than 125
// count 125.
int WorkerLimit(int n) {
  if (n < 0) return 1;
  // Zero stays zero, and the cap keeps the result within the eight-bit fields it is stored in.
  return std::min(n, 125);
}

}  // namespace

// Copies named fields only, so the new record's link and drawing state never come from the
// argument, which remains the caller's. Null means that nothing was added or drawn.
ObstacleRecord* NewObstacle(const ObstacleRecord& filled) {
  ObstacleRecord* o = new (std::nothrow) ObstacleRecord{};
  if (o == nullptr) return nullptr;
  o->location = filled.location;
  o->knownMask = filled.knownMask;
  o->typeBits = filled.typeBits;
  o->maxTroopWorkers = filled.maxTroopWorkers;
  o->troopWorkNeeded = filled.troopWorkNeeded;
  o->troopWorkLeft = filled.troopWorkLeft;
  o->vehicleWorkNeeded = filled.vehicleWorkNeeded;
  o->vehicleWorkLeft = filled.vehicleWorkLeft;
  o->owner = filled.owner;
  o->crossingTracked = filled.crossingTracked;
  o->crossingWheeled = filled.crossingWheeled;
  o->crossingInfantry = filled.crossingInfantry;
  o->personsCanWork = filled.personsCanWork;
  o->vehiclesCanWork = filled.vehiclesCanWork;
  o->lineChargeBreaches = filled.lineChargeBreaches;
  o->bridgeable = filled.bridgeable;
  o->maxVehicleWorkers = filled.maxVehicleWorkers;
  // The name field holds 15 characters and its terminator.
  const size_t length = strnlen(reinterpret_cast<const char*>(filled.reserved48),
                                sizeof filled.reserved48);
  // The new record starts zeroed, so copying at most 15 characters leaves the terminator in place.
  std::memcpy(o->reserved48, filled.reserved48, std::min<size_t>(length, 15));
  o->rect = CentredRect(o->location, 5, 11);
  o->drawingKind = MARKER_OBSTACLE;
  o->drawn = 1;
  o->state = 0;
  Append(g_obstacles, o);
  g_combatPresenter->DrawMapObjectSprite(MARKER_OBSTACLE, o->location);
  return o;
}

// The returned record is already linked into g_entrenchments, so the caller must not delete it
// while it is listed.
EntrenchmentRecord* NewEntrenchment(int owner, PackedPoint point, int knownMask) {
  EntrenchmentRecord* e = new (std::nothrow) EntrenchmentRecord{};
  if (e == nullptr) return nullptr;
  e->point = point;
  e->rect = CentredRect(point, 5, 11);
  e->sprite = MARKER_ENTRENCHMENT;
  e->knownMask = uint16_t(knownMask);
  e->owner = uint8_t(owner);
  e->drawn = 1;
  Append(g_entrenchments, e);
  g_combatPresenter->DrawMapObjectSprite(MARKER_ENTRENCHMENT, point);
  return e;
}

LandingZoneRecord* NewLandingZone(int owner, PackedPoint point, int knownMask) {
  LandingZoneRecord* z = new (std::nothrow) LandingZoneRecord{};
  if (z == nullptr) return nullptr;
  z->point = point;
  z->rect = CentredRect(point, 7, 15);
  z->knownMask = uint16_t(knownMask);
  z->owner = uint8_t(owner);
  z->drawn = 1;
  Append(g_landingZones, z);
  // Drawn through the works' mask cell, as the map picture draws it.
  g_combatPresenter->RebuildMapPicture();
  g_combatPresenter->InvalidateMap();
  return z;
}

// Button 205 gives 2050 - 2000 = load class 50.
int BridgeLoadClassOfButton(int id) {
  return id * 10 - 2000;
}

// Leaves the values alone when no kind is chosen. Wire alone takes precedence over ditch and
// barricade for the crossing figures.
void ApplyObstacleDefaults(ObstacleDialogValues* v) {
  if (v->ditch == 0 && v->barricade == 0 && v->wireOnly == 0) return;
  if (v->wireOnly != 0) {
    v->tracked = 50;
    v->wheeled = 25;
    v->dismounted = 10;
  } else {
    // The ditch's wire box counts when a ditch is chosen, otherwise the barricade's; wire lowers
    // the dismounted figure from 50 to 10.
    const int wire = v->ditch != 0 ? v->ditchWire : v->barricadeWire;
    v->tracked = 0;
    v->wheeled = 0;
    v->dismounted = wire != 0 ? 10 : 50;
  }
  v->manual = 1;
  // Sixty squad minutes become 600 man-minutes in ObstacleFromDialogValues.
  v->squadHours = 0;
  v->squadMinutes = 60;
  v->vehicle = 1;
  v->vehicleHours = 0;
  v->vehicleMinutes = 30;
  // Line charges are offered by default against wire alone, bridging for a ditch.
  v->lineCharge = v->wireOnly != 0 ? 1 : 0;
  v->bridge = v->ditch != 0 ? 1 : 0;
}

void ObstacleFromDialogValues(const ObstacleDialogValues& v, int owner, ObstacleRecord* o) {
  o->typeBits = uint8_t((v.ditch ? OBSTACLE_DITCH : 0) + (v.barricade ? OBSTACLE_BARRICADE : 0) +
                        (v.wireOnly ? OBSTACLE_WIRE : 0) + (v.ditchWire ? OBSTACLE_WIRE : 0) +
                        (v.barricadeWire ? OBSTACLE_WIRE : 0));
  const auto percent = [](int n) { return uint8_t(std::min(uint8_t(n), uint8_t(100))); };
  o->crossingTracked = percent(v.tracked);
  o->crossingWheeled = percent(v.wheeled);
  o->crossingInfantry = percent(v.dismounted);
  // Cleared first, so that an obstacle not workable by hand keeps no work or worker limit from the
  // record's earlier contents. The vehicle fields below follow the same pattern.
  o->personsCanWork = 0;
  o->troopWorkNeeded = o->troopWorkLeft = 0.0f;
  o->maxTroopWorkers = 0;
  if (v.manual != 0) {
    o->personsCanWork = 1;
    // A squad counts as ten men: a squad hour is 600 man-minutes, a squad minute 10.
    const int total = std::max(v.squadHours * 600 + std::min(v.squadMinutes, 180) * 10, 10);
    // Needed and left start equal. Two squad hours and 30 minutes give 1200 + 300 = 1500; minutes
    // above 180 count as 180, and the total is at least 10.
    o->troopWorkNeeded = o->troopWorkLeft = float(total);
    o->maxTroopWorkers = uint8_t(WorkerLimit(v.manpowerLimit));
  }
  o->vehiclesCanWork = 0;
  o->vehicleWorkNeeded = o->vehicleWorkLeft = 0.0f;
  o->maxVehicleWorkers = 0;
  if (v.vehicle != 0) {
    o->vehiclesCanWork = 1;
    // Vehicle work is in plain minutes, at least 1: an hour and 30 minutes give 90.
    const int total = std::max(v.vehicleHours * 60 + v.vehicleMinutes, 1);
    o->vehicleWorkNeeded = o->vehicleWorkLeft = float(total);
    o->maxVehicleWorkers = uint8_t(WorkerLimit(v.vehicleLimit));
  }
  o->lineChargeBreaches = v.lineCharge != 0 ? 1 : 0;
  o->bridgeable = v.bridge != 0 ? 1 : 0;
  // strncpy does not terminate a name of 15 or more characters; the cleared field supplies the
  // zero after it.
  std::memset(o->reserved48, 0, sizeof o->reserved48);
  std::strncpy(reinterpret_cast<char*>(o->reserved48), v.name, 15);
  o->knownMask = v.knownMask;
  o->owner = uint8_t(owner);
}
