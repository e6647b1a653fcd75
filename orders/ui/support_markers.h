// Target reference points and fire-support target markers on the map.
#pragma once

struct PortRecord;
struct ArtilleryRecord;
struct AirSortieRecord;

// The records selected in the open Artillery Support or Air Support window, or null: their
// markers are drawn last and framed.
extern ArtilleryRecord* g_selectedArtillery;
extern AirSortieRecord* g_selectedSortie;

// The ordering force's TRPs, while Plot Target Ref Points is on.
void DrawTrpMarkers(PortRecord* port, int validate);
// The ordering force's active artillery missions and air strikes, while Plot Fire Support is on.
void DrawSupportTargetMarkers(PortRecord* port, int validate);
