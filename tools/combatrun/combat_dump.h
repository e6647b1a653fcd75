// The canonical dump of the simulation state after a combat phase, for golden files and the
// seat comparison: units in list order with everything the rules change, force totals, every
// battlefield list, the clocks, the random index and a hash of the draws. What only a seat
// displays is left out: the visible bit, the `drawn` bytes of works, the symbol fields and the
// working marks.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "gamedata/game_globals.h"
#include "toolbox/random.h"

namespace combat_dump {

// A running hash of the random draws taken while it is installed.
struct DrawTrace {
  std::uint64_t hash = 1469598103934665603ull;
  long draws = 0;
};

inline DrawTrace& Trace() {
  static DrawTrace trace;
  return trace;
}

inline void ObserveDraw(int index, int value) {
  DrawTrace& t = Trace();
  for (int part : {index, value}) {
    for (int i = 0; i < 4; ++i) {
      t.hash ^= std::uint8_t(unsigned(part) >> (8 * i));
      t.hash *= 1099511628211ull;
    }
  }
  ++t.draws;
}

// Starts a fresh trace of the draws.
inline void StartDrawTrace() {
  Trace() = DrawTrace{};
  g_randomDrawObserver = ObserveDraw;
}

inline void StopDrawTrace() {
  g_randomDrawObserver = nullptr;
}

inline void Line(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
inline void Line(std::string& out, const char* format, ...) {
  char buffer[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  out += buffer;
  out += '\n';
}

inline unsigned IdOf(const UnitRecord* u) {
  return u != nullptr ? u->unitId : 0;
}

inline void DumpUnit(std::string& out, const UnitRecord& u) {
  Line(out, "unit %u type %d force %d state %d pos %d,%d step %d,%d elements %d facing %d",
       u.unitId, u.typeId, u.force, u.state, u.position.h, u.position.v, u.nextStepPoint.h,
       u.nextStepPoint.v, u.elements, u.facing);
  Line(out, "  posture %d altitude %d sight %d ranges %d/%d spotted %u/%u next %.6f", u.posture,
       u.altitude, u.sightElevation, u.visibleRange, u.thermalVisibleRange, u.spottedByMask,
       u.spottedByMask2, u.nextActionTime);
  Line(out, "  timers signature %d pinned %d smoke %d guiding %d flags %04x %04x %04x %04x",
       u.firingSignatureTimer, u.pinnedTimer, u.smokeCooldown, u.guidingTimer, u.flags1,
       unsigned(u.flags2 & ~FLAGS2_VISIBLE), u.flags3, u.flags4);
  Line(out, "  ammo %d %d %d %d %d target %u inbound %d carry %04x losses %d", u.ammunition[0],
       u.ammunition[1], u.ammunition[2], u.ammunition[3], u.ammunition[4], IdOf(u.target),
       u.inboundMissiles, u.carryState, u.pendingLosses);
  // Salvos and bombs leave their mark in these; units they never reached keep the old dump.
  if (u.suppression != 0 || (u.flags3 & FLAGS3_IN_BLAST) != 0)
    Line(out, "  under fire: suppression %d personnel %d", u.suppression, u.personnel);
  std::string queue = "  queue";
  for (int i = 1; i <= u.orderCount && i <= MAX_ORDERS; ++i) {
    const OrderEntry& e = u.orders[i];
    queue += " " + std::to_string(e.kind) + "@" + std::to_string(e.h) + "," + std::to_string(e.v);
  }
  out += queue + "\n";
}

// withRandom false leaves out the random index, seed and draws, which after a combat phase each
// seat has reseeded from its own tick count.
inline std::string DumpCombatState(bool withRandom = true) {
  std::string out;
  Line(out, "clock %d  %02d:%02d:%02d  elapsed %d  turn %d", g_gameClock, g_clockHour,
       g_clockMinute, g_clockSecond, g_elapsedMinutes, g_turn);
  if (withRandom)
    Line(out, "random index %d seed %d pending %d draws %ld trace %016llx", g_gameRandomIndex,
         g_gameRandomSeed, g_pendingRandomSeed, Trace().draws,
         static_cast<unsigned long long>(Trace().hash));
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    const ForceRecord& force = g_forces[f];
    if (force.units == nullptr && force.lossValue == 0 && force.enemyLossValue == 0) continue;
    Line(out, "force %d losses %d enemy %d exited %d value %d objective %d removed %d", f,
         force.lossValue, force.enemyLossValue, force.exitedValue, force.forceValue,
         force.objectiveMinutes, force.unitsRemoved);
    for (const UnitRecord* u = force.units; u != nullptr; u = u->next) DumpUnit(out, *u);
  }
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const ArtilleryRecord* a = g_forces[f].artillery; a != nullptr; a = a->next)
      Line(out,
           "battery force %d key %d active %d code %d target %d,%d aim %d,%d next %d fired %d "
           "left %d adjust %d rounds %d/%d/%d plan %d lock %d",
           f, a->weaponKey, a->active, a->missionCode, a->target.h, a->target.v, a->aimPoint.h,
           a->aimPoint.v, a->nextSalvoTime, a->salvosFired, a->salvosLeft, a->adjustLevel,
           a->heRounds, a->icmRounds, a->smokeRounds, a->planSlot, a->planLockUntil);
    for (const AirSortieRecord* s = g_forces[f].airSorties; s != nullptr; s = s->next)
      Line(out,
           "sortie force %d aircraft %d active %d target %d,%d aim %d,%d arrival %d damage %d "
           "alert %d minutes %d/%d",
           f, s->aircraftType, s->active, s->target.h, s->target.v, s->aim.h, s->aim.v,
           s->arrivalTime, s->damagePoints, s->alertState, s->groundAlertMinutes,
           s->airAlertMinutes);
  }
  for (const MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next)
    Line(out, "missile %u -> %u weapon %d seconds %d", IdOf(m->firer), IdOf(m->target),
         m->weaponIndex, m->secondsToImpact);
  for (const MinefieldRecord* m = g_minefields; m != nullptr; m = m->next)
    Line(out, "minefield %d,%d owner %d known %04x active %d arming %d destruct %d", m->location.h,
         m->location.v, m->owner, m->knownMask, m->active, m->armingMinutes,
         m->selfDestructMinutes);
  for (const ObstacleRecord* o = g_obstacles; o != nullptr; o = o->next)
    Line(out, "obstacle %d,%d owner %d known %04x state %d", o->location.h, o->location.v, o->owner,
         o->knownMask, o->state);
  for (const BridgeRecord* b = g_bridges; b != nullptr; b = b->next)
    Line(out, "bridge %d,%d owner %d known %04x capacity %d", b->point.h, b->point.v, b->owner,
         b->knownMask, b->capacity);
  for (const EntrenchmentRecord* e = g_entrenchments; e != nullptr; e = e->next)
    Line(out, "entrenchment %d,%d owner %d known %04x", e->point.h, e->point.v, e->owner,
         e->knownMask);
  for (const LandingZoneRecord* z = g_landingZones; z != nullptr; z = z->next)
    Line(out, "landing zone %d,%d owner %d known %04x", z->point.h, z->point.v, z->owner,
         z->knownMask);
  for (const SmokeCloud* c = g_smokeClouds; c != nullptr; c = c->next)
    Line(out, "smoke %d,%d,%d,%d expiry %d thermal %d", c->rect.left, c->rect.top, c->rect.right,
         c->rect.bottom, c->expiry, c->thermalOpaque);
  for (const WreckMarker* w = g_wrecks; w != nullptr; w = w->next)
    Line(out, "wreck %d,%d kind %d", w->point.h, w->point.v, w->wreckKind);
  for (const TrpRecord* t = g_trps; t != nullptr; t = t->next)
    Line(out, "trp %d,%d force %d accuracy %d", t->point.h, t->point.v, t->force, t->accuracy);
  return out;
}

// What a saved game keeps of the simulation, for comparing two seats' saves: the dump, with the
// random table itself in place of the seed it was drawn from (a save keeps the table only).
// withRandom false leaves the table and its index out, so that two seats' saves of one game,
// whose tables were reseeded apart, compare equal.
inline std::string DumpSavedState(bool withRandom = true) {
  const auto seed = g_gameRandomSeed;
  g_gameRandomSeed = 0;
  std::string out = DumpCombatState(withRandom);
  g_gameRandomSeed = seed;
  if (!withRandom) return out;
  out += "table";
  for (int i = 0; i < kGameRandomTableSize; ++i) out += " " + std::to_string(g_gameRandomTable[i]);
  out += '\n';
  return out;
}

}  // namespace combat_dump
