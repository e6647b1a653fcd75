// What an artillery salvo and a bomb do to one unit: the same rolls over different tables.
#pragma once

#include "toolbox/geometry.h"

class AreaStrike;
struct UnitRecord;

struct EffectTables {
  int personnelTable;
  int vehicleTable;
  int halved;            // every chance but the 80 % severity threshold halved
  bool helicopterRow;    // a low helicopter uses its own row (salvos only)
  int coverKillPenalty;  // taken from a vehicle's kill % in woods or town (bombs)
  PackedPoint* flashPoint;
  // What the effect in hand struck already: riders are noted, and neither they nor what the
  // effect split off are struck again. None for one unit's effect.
  AreaStrike* strike = nullptr;
};

// 1 when the unit was affected.
int UnitEffect(UnitRecord* unit, const EffectTables& tables);
// The riders of a carrier are set down, take the effect, lose what their persons no longer fill
// and board again; 1 when a rider was affected (its losses then wait for its force's losses).
int RidersTakeEffect(UnitRecord* carrier, const EffectTables& tables);
