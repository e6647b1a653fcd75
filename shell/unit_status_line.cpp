// The two status-bar lines about a unit that a click on the map shows.
#include <cmath>
#include <cstring>

#include "gamedata/terrain_grid.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "network/net_players.h"
#include "reports/unit_type_names.h"
#include "setup/seat.h"
#include "shell/alerts.h"
#include "gamedata/game_globals.h"
#include "shell/map_readouts.h"
#include "gamedata/map_scale.h"
#include "shell/message_lines.h"
#include "toolbox/texts.h"

namespace {

// Metres of a squared range in map units, truncated.
int RangeMetres(std::int32_t squared) {
  // Zero and negative values are handled first, since the root of a negative number is NaN and
  // turning that into an int is undefined.
  if (squared <= 0) return 0;
  // A squared range of 2500 at 20 metres per unit gives 50 * 20 = 1000.
  return int(std::sqrt(double(squared)) * double(g_metersPerUnit));
}

void AppendMetres(char* text, std::int32_t squared) {
  AppendNumber(text, RangeMetres(squared));
  AppendText(text, "m");
}

bool OnGrid(PackedPoint p, int* column, int* row) {
  // Without a cell size, 10 avoids a division by zero; p.h = 57 then gives column 5.
  const int cell = g_cellSize > 0 ? g_cellSize : 10;
  // Tested before dividing: -3 / 10 truncates to 0 and would pass for column 0.
  if (p.h < 0 || p.v < 0) return false;
  *column = p.h / cell;
  *row = p.v / cell;
  return g_terrainGrid != nullptr && *column < g_mapColumns && *row < g_mapRows;
}

void AppendAltitude(char* text, const UnitRecord* u) {
  AppendSpace(text);
  AppendTextById(text, u->altitude == 0 ? 6013 : u->altitude == 1 ? 6044 : 6065, 0);
}

// The bracket of a unit's strength, ranges, elevation and terrain.
void AppendUnitFacts(char* line, const UnitRecord* u, bool waiting, int column, int row) {
  if (u->attachmentTypeId != 0) {
    AppendSpace(line);
    AppendUnitTypeName(u->attachmentTypeId, 1, line);
  }
  // A placed unit with personnel reads " [S4 P30 V1200m E15", then terrain and, for aircraft,
  // altitude; one awaiting set-up reads just " [S4 P30] ".
  AppendText(line, " [S");
  AppendNumber(line, u->elements);
  // A placed unit gets its space after the figure, a waiting one only before P, so without
  // personnel it closes as "[S4]" with no gap.
  if (!waiting) AppendSpace(line);
  const UnitTypeRecord* type = UnitTypeOf(u->typeId);
  if (type != nullptr && type->personnelType == 1) {
    if (waiting) AppendSpace(line);
    AppendText(line, "P");
    AppendNumber(line, u->personnel);
    if (!waiting) AppendSpace(line);
  }
  if (!waiting) {
    AppendText(line, "V");
    AppendMetres(line, u->visibleRange);
    // The thermal range appears only when it differs from the plain one.
    if (u->thermalVisibleRange != u->visibleRange) {
      AppendText(line, " VT");
      AppendMetres(line, u->thermalVisibleRange);
    }
    AppendText(line, " E");
    AppendNumber(line, u->sightElevation);
    DescribeCellTerrain(u->position, column, row, line, u);
    if ((u->classFlags & CLASS_AIRCRAFT) != 0) AppendAltitude(line, u);
  }
  AppendText(line, "] ");
}

void AppendPassengers(char* line, const UnitRecord* u) {
  if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) == 0) return;
  bool first = true;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    for (const UnitRecord* p = g_forces[f].units; p != nullptr; p = p->next) {
      // The link runs from passenger to carrier or tower, so finding them means walking the units
      // of forces 1 and up; two names come out as "[A+B+ " before text 13017 and the closing
      // bracket.
      if (p->carrier != u && p->tower != u) continue;
      if (first) AppendText(line, "[");
      first = false;
      char name[256] = {};
      LoadText(name, 1000 + p->nameIndex, 0);
      AppendText(line, name);
      AppendText(line, "+");
    }
  }
  AppendSpace(line);
  AppendTextById(line, 13017, 0);
  AppendText(line, "]");
}

void AppendCondition(char* line, const UnitRecord* u) {
  if (u->pinnedTimer != 0) {
    AppendTextById(line, 6020, 0);
    AppendSpace(line);
  }
  // One damage text at most: damaged weapons take precedence over immobilization, while the pinned
  // text above can stand beside either.
  if ((u->flags2 & FLAGS2_WEAPONS_DAMAGED) != 0) {
    AppendTextById(line, 6014, 0);
  } else if ((u->flags2 & FLAGS2_IMMOBILIZED) != 0) {
    AppendTextById(line, 6022, 0);
  }
  AppendPassengers(line, u);
}

}  // namespace

void ShowUnitStatusLine(int clickToContinue, UnitRecord* unit, int full) {
  if (unit == nullptr || unit->state == UNIT_OFF_MAP) return;
  int column = 0, row = 0;
  if (!OnGrid(unit->position, &column, &row)) return;
  const bool network = (g_gameMode & MODE_NETWORK) != 0;
  const bool umpire = network && (g_umpireSeat != 0 || g_ownPin == PIN_OBSERVER_SEAT);
  // An umpire or observer gets the full lines whatever the caller asked for.
  if (umpire) full = 1;
  const bool waiting = unit->state == UNIT_AWAITING_SETUP;

  // Cleared only after the early returns, so a unit off the map or grid leaves the lines already
  // shown.
  ClearMessageLines();
  char line1[256] = {};
  LoadText(line1, 1000 + unit->nameIndex, 0);
  // Marker kinds get their name alone, without strength or condition.
  if (unit->typeId > LAST_MARKER_KIND) {
    AppendUnitFacts(line1, unit, waiting, column, row);
    if (full != 0) AppendCondition(line1, unit);
  }
  if (clickToContinue != 0) AppendTextById(line1, 10011, 0);

  char line2[256] = {};
  // A waiting unit's position is in deployment window coordinates, so no UTM reading is given for
  // it.
  if (!waiting) {
    AppendTextById(line2, 6100, 0);
    char utm[16] = {};
    FormatUtmText(utm, unit->position.h, unit->position.v);
    AppendText(line2, utm);
    if (full != 0 && unit->itemName[0] != '\0') {
      // The copy is one byte longer than the field and zeroed, so it ends properly even when the
      // field is full and has no terminator.
      char name[sizeof unit->itemName + 1] = {};
      std::memcpy(name, unit->itemName, sizeof unit->itemName);
      AppendSpace(line2);
      AppendText(line2, name);
    }
  }
  if (unit->posture == POSTURE_DUG_IN) {
    AppendText(line2, " - ");
    AppendTextById(line2, 6047, 0);
  }
  if (network && (full != 0 || g_umpireSeat != 0)) {
    // Whose unit it is: the participant playing its PIN, when one is.
    AppendSpace(line2);
    for (const NetPlayer* p = g_netPlayers; p != nullptr; p = p->next)
      if (p->pin == unit->pin) {
        char name[sizeof p->callSign + 1] = {};
        std::memcpy(name, p->callSign, sizeof p->callSign);
        AppendText(line2, name);
        break;
      }
    AppendTextById(line2, 15197, 0);
    AppendNumber(line2, unit->pin);
  }
  SetMessageLines(1, 0, 0, 0, 0, line1, line2);
}
