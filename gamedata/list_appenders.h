// The list appenders: a run of records arriving as byte images (a compressed list section, a
// list block from another computer) is decoded node by node and linked at a list's tail.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gamedata/support_records.h"

// The incoming TRP and missile lists, moved to g_trps and g_missilesInFlight by the callers;
// empty between uses.
extern TrpRecord* g_incomingTrps;
extern MissileInFlight* g_incomingMissiles;

// Each takes `count` records of the kind's byte size back to back and returns how many were
// linked (fewer only when memory runs out).
int AppendTrpRecords(int count, const uint8_t* records);
int AppendMissilesInFlight(int count, const uint8_t* records);
// The same into the given list (a received block goes to g_incomingMissiles).
int AppendMissilesInFlightTo(MissileInFlight** list, int count, const uint8_t* records);
int AppendUnitTallies(int count, const uint8_t* records);
int AppendSmokeClouds(int count, const uint8_t* records);
int AppendWrecks(int count, const uint8_t* records);
int AppendMinefields(int count, const uint8_t* records);
int AppendEntrenchments(int count, const uint8_t* records);
int AppendBridges(int count, const uint8_t* records);
int AppendObstacles(int count, const uint8_t* records);
int AppendLandingZones(int count, const uint8_t* records);
