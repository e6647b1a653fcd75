// Smoke and dust clouds: made by salvoes, blasts and units popping smoke, they cover whole
// terrain cells and blind the units inside them until the next visibility update.
#pragma once

#include "toolbox/geometry.h"

struct ArtilleryRecord;
struct UnitRecord;

constexpr int DUST_CLOUD = 4;
constexpr int SMOKE_CLOUD = 5;

// One salvo (or blast, or popped smoke) as the cloud maker sees it.
struct SalvoDescription {
  ArtilleryRecord* record;
  int bursts;
  int smokeMinimum;  // seconds
  int smokeMaximum;
  int impactSound;
  int missionCode;
  int rotation;    // always 0
  int sheafWidth;  // map units
  int sheafDepth;
  // Top-left, top-right, bottom-right, bottom-left.
  PackedPoint corners[4];
  PackedPoint centre;
};

// A square sheaf of side `side` round the centre, as a salvo lays it.
SalvoDescription SquareSheaf(PackedPoint centre, int side);

// Appends a cloud over the description's sheaf: kind DUST_CLOUD, SMOKE_CLOUD or any other value
// for smoke the artillery preference does not touch; `unit` is the unit popping smoke, or null.
// Nothing when the centre is off the map.
void AddSmokeCloud(const SalvoDescription& description, int kind, UnitRecord* unit);
// Units inside the rectangle lose sight of the enemy and, under fog, drop from view.
void HideUnitsInSmoke(const ShortRect& rect);
