// The rules behind the Artillery Support and Air Support windows: which batteries and flights a
// seat lists and may command, what a new mission fires, the three cells of a battery's row and
// what the player may choose in them.
#pragma once

#include <cstdint>
#include <string>

struct ArtilleryRecord;
struct AirSortieRecord;

// The cells of a battery's name row.
constexpr int ARTILLERY_CELL_EFFECT = 212;
constexpr int ARTILLERY_CELL_AMMO = 213;
constexpr int ARTILLERY_CELL_SALVOS = 214;
constexpr std::int8_t SALVOS_UNLIMITED = 99;

// Whether this seat may command a unit, battery or flight of the PIN: always outside network
// games, else when the PIN is its own or the seat is the umpire's. The one rule of which
// records a seat may order.
bool SeatCommandsPin(int pin);
// Numbers the force's batteries (or flights) 1, 2, ... in list order; records this seat may not
// command get 0. Returns how many were numbered.
int NumberArtilleryRecords(int force);
int NumberAirSorties(int force);
// The force's battery with list index n, or null.
ArtilleryRecord* FindListedArtillery(int force, int n);

// The code of a new mission: HE, else ICM, else smoke by the rounds held, plus 10 when the
// weapon adjusts; 0 with no rounds at all, an on-map battery's tube run dry included.
int NewArtilleryMissionCode(const ArtilleryRecord& record);

// Whether the battery's owning unit stands on the map (an off-map battery always counts).
bool BatteryAvailable(const ArtilleryRecord& record);
// The buttons a selected record shows in the Artillery Support window.
struct ArtilleryButtons {
  bool markTarget = false;
  bool ceaseFire = false;
  bool shiftFire = false;
  bool shiftToTrp = false;
  bool registerTrp = false;
};
ArtilleryButtons ArtilleryButtonStates(const ArtilleryRecord* record);

// The name row: number, battery name, on or off map.
std::string FormatArtilleryNameRow(int index, const ArtilleryRecord& record);
// The texts of the three cells of an active mission (empty while none is active).
std::string ArtilleryCellText(const ArtilleryRecord& record, int cell);
// Row colours as RGB: red firing, dark green adjusting, grey unavailable, else 0 (black).
std::uint32_t ArtilleryRowColor(const ArtilleryRecord& record);

// The umpire's change mark, set when the umpire commands the computer's force.
void MarkUmpireChange(ArtilleryRecord* record);
void MarkUmpireChange(AirSortieRecord* sortie);

// Applies a cell's choice to an active mission: 0 cycles, else the popup's entry (1-based).
// Returns 1 when the record was taken (even if the choice changed nothing), 0 when refused.
int ApplyArtilleryChoice(ArtilleryRecord* record, int cell, int choice);
// The popup entries of the cell that are greyed, bit n for entry n + 1.
int ArtilleryPopupDisabledBits(const ArtilleryRecord* record, int cell);
// "Find Target Marker" and "Find Unit Marker": greyed entries, bit n for entry n + 1.
int FindMarkersDisabledBits(const ArtilleryRecord* record);
