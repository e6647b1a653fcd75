// The PIN windows of one unit, one off-map artillery record and one air sortie: which player of
// a teams game orders it.
#pragma once

struct UnitRecord;
struct ArtilleryRecord;
struct AirSortieRecord;
struct PackedPoint;

// Each gives 1 when OK was chosen. A null position centres the window.
int UnitPinDialog(UnitRecord* unit, const PackedPoint* position = nullptr);
int ArtilleryPinDialog(int force, const PackedPoint* position, ArtilleryRecord* record);
int AirPinDialog(int force, const PackedPoint* position, AirSortieRecord* sortie);
