// A unit's queue of up to twenty orders: appending by the rules per kind, dropping the first.
#pragma once

#include <cstdint>

#include "gamedata/units.h"

// The order kinds. Every kind up to ORDER_LAST_MOVE_KIND is carried out as a move toward its
// point; the program itself only queues 5 and 6.
constexpr int ORDER_LAST_MOVE_KIND = 6;
constexpr int ORDER_MOVE = 5;
constexpr int ORDER_MOVE_REVERSE = 6;
constexpr int ORDER_WAIT = 20;            // the point's vertical half holds the seconds
constexpr int ORDER_FACE_DIRECTION = 21;  // the point's vertical half holds 100 + direction
constexpr int ORDER_TURN_LEFT = 22;
constexpr int ORDER_TURN_RIGHT = 23;
constexpr int ORDER_PAUSE = 24;
constexpr int ORDER_UNLOAD = 25;
constexpr int ORDER_LOAD = 26;
constexpr int ORDER_POP_SMOKE = 27;
constexpr int ORDER_POSTURE_MOVING = 28;
constexpr int ORDER_HALT = 29;
constexpr int ORDER_LAND = 32;
constexpr int ORDER_DESCEND = 33;
constexpr int ORDER_CLIMB = 34;
constexpr int ORDER_CONTINUE_ROUTE = 36;  // point = (next index in the route plan, plan id)
constexpr int ORDER_COUNTERATTACK = 37;   // point = the counterattack's target
constexpr int ORDER_ROUTE_BRANCH = 38;    // point = the two branch plan ids
constexpr int ORDER_BUILD_MINEFIELD = 39;
constexpr int ORDER_DEPLOY_BRIDGE = 40;
constexpr int ORDER_RECOVER_BRIDGE = 41;
constexpr int ORDER_LINE_CHARGE = 42;
constexpr int ORDER_BREACH_OBSTACLE = 43;
constexpr int ORDER_DISARM_BOMB = 44;
constexpr int ORDER_FACE = 100;  // 100 + direction 0..7: face that way

inline bool IsMoveOrderKind(int kind) {
  return kind >= 0 && kind <= ORDER_LAST_MOVE_KIND;
}

// True when the unit may receive an order of this kind (kinds without a rule always may).
bool UnitMayTakeOrder(UnitRecord* unit, int kind);
void AddUnitOrder(UnitRecord* unit, int kind, int value, int h, int v);
void AddMoveOrder(int mayLeaveMap, UnitRecord* unit, int kind, PackedPoint point, int mode);
UnitRecord* DropFirstOrder(UnitRecord* unit);
