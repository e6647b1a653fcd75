// Reference fix-ups: the links between units, groups, batteries and missiles leave memory as
// stable identifiers (unit ids, group keys, battery ids) and are looked up again when the
// records come back.
//
// In memory the link fields always hold pointers; the record codecs write the identifiers of
// what they point at. While the references are "identifiers" (g_refState 2), the identifiers of
// every unit, battery owner and missile are held here: taken from the running game by
// UnitRefsToIds, or handed over by the readers as they decode records. UnitIdsToRefs resolves
// them into the link fields and forgets them.
#pragma once

#include <cstdint>

#include "gamedata/units.h"

constexpr int REFS_POINTERS = 1;
constexpr int REFS_IDENTIFIERS = 2;

extern int g_refState;

// Pointers to identifiers for the units of forces 1..8 and every missile (nothing when the
// references already are identifiers).
void UnitRefsToIds();
// Identifiers back to links; links that no longer resolve are cleared in an orderly way (a
// passenger or towed load whose carrier is gone goes back on the map at its side's edge).
void UnitIdsToRefs();
void MissileRefsToIds();
void MissileIdsToRefs();

// Readers hand over the identifiers a decoded record carried.
void NoteUnitLinkKeys(UnitRecord* unit, const UnitLinkKeys& keys);
void NoteArtilleryOwner(ArtilleryRecord* record, uint32_t ownerUnitId);
void NoteMissileKeys(MissileInFlight* missile, uint32_t firerId, uint32_t targetId);
// Drops every held identifier of records that are being freed (a refused load).
void ForgetLinkKeys();
