// The status row of a battery in the Artillery Support window and the unit orders window.
#pragma once

struct ArtilleryRecord;

// What the battery is doing (unavailable, idle, reloading, firing or adjusting) and the rounds
// it has left; with indent the Artillery Support window's indent and the unit's own name.
void FormatArtilleryStatusRow(int indent, const ArtilleryRecord* record, char* text);
