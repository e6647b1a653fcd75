// A unit's queue of up to twenty orders: appending by the rules per kind, dropping the first.
#pragma once

#include <cstdint>

#include "gamedata/units.h"

// Order kinds the queue itself tests (every kind 0..6 is a move).
constexpr int ORDER_MOVE = 5;
constexpr int ORDER_MOVE_REVERSE = 6;
constexpr int ORDER_POP_SMOKE = 27;
constexpr int ORDER_HALT = 29;
constexpr int ORDER_BUILD_MINEFIELD = 39;
constexpr int ORDER_DEPLOY_BRIDGE = 40;
constexpr int ORDER_RECOVER_BRIDGE = 41;
constexpr int ORDER_LINE_CHARGE = 42;
constexpr int ORDER_BREACH_OBSTACLE = 43;
constexpr int ORDER_DISARM_BOMB = 44;

// True when the unit may receive an order of this kind (kinds without a rule always may).
bool UnitMayTakeOrder(UnitRecord* unit, int kind);
void AddUnitOrder(UnitRecord* unit, int kind, int value, int h, int v);
void AddMoveOrder(int mayLeaveMap, UnitRecord* unit, int kind, PackedPoint point, int mode);
UnitRecord* DropFirstOrder(UnitRecord* unit);
