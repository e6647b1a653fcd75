// A unit's target priorities: a priority enemy unit, a target type and a direct-fire TRP with
// a radius, each Low (preferred) or High (exclusive). The window's choices and their storing.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct UnitRecord;

constexpr int PRIORITY_SECTION_UNIT = 0;
constexpr int PRIORITY_SECTION_TYPE = 1;
constexpr int PRIORITY_SECTION_TRP = 2;
constexpr int PRIORITY_NONE = 0;
constexpr int PRIORITY_LOW = 1;
constexpr int PRIORITY_HIGH = 2;
constexpr int TARGET_TYPE_COUNT = 14;
constexpr int TRP_CLICK_RADIUS_M = 250;  // a TRP set by a click gets this radius when it has none

// The class bits a player may choose, in the order of the choice list.
extern const std::uint16_t kTargetTypeChoices[TARGET_TYPE_COUNT];

// The window's working state.
struct PriorityChoices {
  int section = PRIORITY_SECTION_UNIT;
  int choice[3] = {};  // PRIORITY_NONE, _LOW or _HIGH per section
  UnitRecord* candidate = nullptr;
  std::uint16_t type = 0;
  double radiusM = 0;
  PackedPoint point;
};

// The text of a target type's class bit; the text is left as it is for any other value.
void TargetTypeName(std::uint16_t classBit, char* out);
// The state the window opens with for the unit and the button (55 unit, 56 type, 57 TRP).
PriorityChoices InitPriorityChoices(const UnitRecord* unit, int button);
// A choice made by a click: High when it was High already or Alt is held, else Low.
int ClickedPriority(int previous, bool alt);
// The slider's radius for a pointer x pixels in from its start: multiples of 100 m, 0..2000.
int SliderRadiusMetres(int x);
// The knob's offset on the slider for a radius: metres / 20, limited to 0..100.
int RadiusKnobOffset(double metres);
// Stores the window's choices into the unit as the window closes.
void StoreTargetPriorities(UnitRecord* unit, const PriorityChoices& c);
// The DF TRP's None: the unit loses its TRP at once.
void ClearUnitTrp(UnitRecord* unit);
