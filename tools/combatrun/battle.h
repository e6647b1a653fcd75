// Battles for the benchmarks on the loaded map: two forces in ranks at its west and east edges,
// each unit ordered straight across to the other side, or two forces in contact.
#pragma once

#include <algorithm>
#include <vector>

#include "combat/artillery_missions.h"
#include "combat/unit_transport.h"
#include "gamedata/artillery_weapon_data.h"
#include "gamedata/map_scale.h"
#include "gamedata/order_queue.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"

inline bool BattleCellIsWater(int h, int v) {
  return MapCellBits(h / g_cellSize, v / g_cellSize, MAP_CELL_TERRAIN_CLASS) == TERRAIN_CLASS_WATER;
}

// `units` units in all, half a side, in four ranks; tanks, carriers, squads and trucks in turn.
inline void PlaceBattle(int units) {
  static const int kTypes[] = {1001, 1002, 1004, 1011};
  const ShortRect& area = g_mapInnerRect;
  const int perForce = units / 2;
  const int ranks = 4;
  const int files = (perForce + ranks - 1) / ranks;
  for (int force : {FORCE_BLUE, FORCE_RED}) {
    for (int i = 0; i < perForce; ++i) {
      const int rank = i % ranks;
      const int file = i / ranks;
      const int depth = 40 + 25 * rank;
      int h = force == FORCE_BLUE ? area.left + depth : area.right - depth;
      const int v = area.top + 30 + (area.bottom - area.top - 60) * file / std::max(1, files - 1);
      for (int tries = 0; tries < 40 && BattleCellIsWater(h, v); ++tries)
        h += force == FORCE_BLUE ? 7 : -7;
      UnitPlacement p{};
      p.force = force;
      p.typeId = kTypes[i % 4];
      p.setupState = UNIT_ON_MAP;
      p.posture = POSTURE_MOVING;
      p.facing = force == FORCE_BLUE ? 2 : 6;
      p.h = h;
      p.v = v;
      p.elements = 3;
      UnitRecord* u = CreateUnit(p);
      if (u == nullptr) continue;
      const int goal = force == FORCE_BLUE ? area.right - 60 : area.left + 60;
      AddMoveOrder(0, u, ORDER_MOVE, PackedPoint{int16_t(v), int16_t(goal)}, 0);
    }
  }
}

// The slots of a column of a battle in columns: a unit type, and the slot of the carrier a unit
// of that type boards (-1: none).
struct BattleSlot {
  int typeId;
  int rideInSlot;
};

// Two forces in blocks facing each other across the middle of the map, each front `gap` map
// units from it, in columns of `slots` units, each column `column`'s units in turn from the front
// back. A unit whose slot names a carrier boards it; a helicopter flies low. With `fire`, units
// with artillery fire on the enemy's front and each force has off-map batteries firing there too;
// every other unit is ordered to the middle line (in contact) or without fire across to the
// enemy front's place. `units` counts every unit, passengers too.
inline void PlaceBattleInColumns(int units, const BattleSlot* column, int slots, int gap,
                                 bool fire) {
  const ShortRect& area = g_mapInnerRect;
  const int metres = std::max<int>(1, g_metersPerUnit);
  const int midH = (area.left + area.right) / 2;
  const int spacing = 60 / metres + 1;
  const int perForce = units / 2;
  const int columns = (perForce + slots - 1) / slots;
  const int files = std::max(1, (area.bottom - area.top - 60) / spacing);
  for (int force : {FORCE_BLUE, FORCE_RED}) {
    const int toward = force == FORCE_BLUE ? 1 : -1;
    const int enemyFront = midH + toward * gap;
    std::vector<UnitRecord*> placedInColumn(std::size_t(slots), nullptr);
    int placed = 0;
    for (int c = 0; c < columns && placed < perForce; ++c) {
      const int file = c % files;
      const int block = c / files;
      for (int k = 0; k < slots && placed < perForce; ++k, ++placed) {
        const BattleSlot& slot = column[k];
        // Rows of the column run back from the front: the fighting vehicles first.
        const int depth = gap + (block * slots + k) * spacing;
        int h = midH - toward * depth;
        const int v = area.top + 30 + file * spacing;
        for (int tries = 0; tries < 40 && BattleCellIsWater(h, v); ++tries) h -= toward * 7;
        UnitPlacement p{};
        p.force = force;
        p.typeId = slot.typeId;
        p.setupState = UNIT_ON_MAP;
        p.posture = POSTURE_MOVING;
        p.facing = force == FORCE_BLUE ? 2 : 6;
        p.h = h;
        p.v = v;
        p.elements = 3;
        UnitRecord* u = CreateUnit(p);
        placedInColumn[std::size_t(k)] = u;
        if (u == nullptr) continue;
        if (slot.rideInSlot >= 0 && placedInColumn[std::size_t(slot.rideInSlot)] != nullptr) {
          LoadUnitIntoTransport(placedInColumn[std::size_t(slot.rideInSlot)], u, 1, 0);
          continue;
        }
        if ((u->classFlags & CLASS_HELICOPTER) != 0) SetAltitudeState(u, ALTITUDE_NOE);
        if (ArtilleryRecord* r = u->artilleryRecord; r != nullptr && fire) {
          r->force = uint8_t(force);
          r->heRounds = 50;
          r->salvosLeft = ARTY_CONTINUOUS_SALVOS;
          r->active = 1;
          r->missionCode = ARTY_HE;
          r->planSlot = -1;
          r->target = PackedPoint{int16_t(v), int16_t(enemyFront + toward * 4 * spacing)};
          r->nextSalvoTime = int16_t(10 + 5 * (c % 8));
          u->carryState |= CARRY_FIRING_ARTILLERY;
          continue;
        }
        const int goal = fire ? midH - toward * 10 : enemyFront;
        AddMoveOrder(0, u, ORDER_MOVE, PackedPoint{int16_t(v), int16_t(goal)}, 0);
      }
    }
    if (!fire) continue;
    // One off-map battery for every hundred units, spread along the enemy's front.
    ArtilleryRecord** link = &g_forces[force].artillery;
    while (*link != nullptr) link = &(*link)->next;
    const int batteries = perForce / 100 + 1;
    for (int b = 0; b < batteries; ++b) {
      ArtilleryRecord* r = new ArtilleryRecord{};
      r->force = uint8_t(force);
      r->weaponKey = 1002;
      LoadArtilleryWeaponData(r, nullptr);
      r->heRounds = 100;
      r->icmRounds = 50;
      r->salvosLeft = ARTY_CONTINUOUS_SALVOS;
      r->planSlot = -1;
      r->active = 1;
      r->missionCode = ARTY_HE;
      r->adjustLevel = 1;
      const int v = area.top + 30 + (area.bottom - area.top - 60) * (2 * b + 1) / (2 * batteries);
      r->target = PackedPoint{int16_t(v), int16_t(enemyFront + toward * 2 * spacing)};
      r->nextSalvoTime = int16_t(5 * (b % 12 + 1));
      *link = r;
      link = &r->next;
    }
  }
}

// A battle in contact from the first minute: two forces in blocks facing each other across about
// 1,500 m in the middle of the map, in columns of ten: tanks, carriers with a rifle squad or a
// forward observer team aboard, a scout, a mortar firing on the enemy's front, an attack
// helicopter and an anti-tank team; each force also has off-map batteries firing on the enemy.
// Every unit is ordered forward to the middle line. `units` counts every unit, passengers too.
inline void PlaceContactBattle(int units) {
  static const BattleSlot kColumn[10] = {{1001, -1}, {1002, -1}, {1004, 1},  {1001, -1},
                                         {1002, -1}, {1701, 4},  {1013, -1}, {1008, -1},
                                         {1016, -1}, {1005, -1}};
  PlaceBattleInColumns(units, kColumn, 10, 750 / std::max<int>(1, g_metersPerUnit), true);
}

// A battle of mixed arms in columns of twelve, a quarter of them attack helicopters and a third
// carriers and their passengers: a tank, three attack helicopters, an infantry fighting vehicle
// with a rifle squad aboard, a wheeled carrier with an engineer squad aboard, an anti-tank team,
// a heavy mortar, a howitzer and an air-defence vehicle. In contact as PlaceContactBattle's
// forces are, with the mortars, howitzers and off-map batteries firing; or, apart, each force's
// front a quarter of the map's width from the middle with every unit ordered across to where
// the enemy's front stood.
inline void PlaceMixedBattle(int units, bool contact) {
  static const BattleSlot kColumn[12] = {{1001, -1}, {1016, -1}, {1002, -1}, {1004, 2},
                                         {1023, -1}, {1015, 4},  {1016, -1}, {1005, -1},
                                         {1008, -1}, {1009, -1}, {1021, -1}, {1016, -1}};
  const ShortRect& area = g_mapInnerRect;
  const int gap = contact ? 750 / std::max<int>(1, g_metersPerUnit)
                          : std::max(1, (area.right - area.left) / 4);
  PlaceBattleInColumns(units, kColumn, 12, gap, contact);
}
