// Target reference points and fire-support target markers on the map.
#pragma once

#include <cstdint>

#include "toolbox/geometry.h"

struct PortRecord;
struct ArtilleryRecord;
struct AirSortieRecord;
struct TrpRecord;

// The records selected in the open Artillery Support or Air Support window, or null: their
// markers are drawn last and framed.
extern ArtilleryRecord* g_selectedArtillery;
extern AirSortieRecord* g_selectedSortie;
// List index of the record whose marker was clicked (or that another window asks for): the
// support window opens with it selected. 0 for none.
extern int g_selectedSupportIndex;
// Set while PickSupportMarker has moved overlapping markers apart.
extern std::int16_t g_markersSpread;

// The ordering force's TRPs, while Plot Target Ref Points is on.
void DrawTrpMarkers(PortRecord* port, int validate);
// The ordering force's active artillery missions and air strikes, while Plot Fire Support is on.
void DrawSupportTargetMarkers(PortRecord* port, int validate);
// One marker; with validate on the main window its rectangle is validated after drawing.
void DrawArtilleryMarker(PortRecord* port, ArtilleryRecord* record, int validate);
void DrawAirMarker(PortRecord* port, AirSortieRecord* sortie, int validate);
// Invalidates one TRP's symbol and digit on the map, or every TRP's.
void InvalidateTrpMarker(const TrpRecord* trp);
void InvalidateTrpMarkers();
// The ordering force's support marker at the map point: 1 with its kind (1 artillery, 3 air) and
// record, 0 for none, 99 when a network message must be served. Overlapping markers are spread
// out until a click picks one or misses them all (the bar held greyed meanwhile, so that no menu
// item is taken for a click on the marker under it); they are always put back.
int PickSupportMarker(PackedPoint point, int* kind, ArtilleryRecord** artillery,
                      AirSortieRecord** sortie);
