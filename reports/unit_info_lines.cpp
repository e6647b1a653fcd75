/*
 * Builds the text rows about one unit and decides what a seat may see of it. UnitInfoRestricted
 * gives the answer that the caller passes on to BuildUnitInfoLines, which leaves out damage, load,
 * passengers and the package's value when it is set. The rows are appended in display order, and
 * the tests on onMap, item, package and infantry choose which blocks a unit gets. Lengths,
 * weights, class and sight texts come from the functions shared with the type's data lines.
 */
#include "reports/unit_info_lines.h"

#include "gamedata/game_globals.h"
#include "gamedata/map_scale.h"
#include "gamedata/support_records.h"
#include "gamedata/terrain_grid.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "reports/unit_data_lines.h"
#include "reports/unit_type_names.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

namespace {

constexpr int kPackageType = 1491;
constexpr int kAircraftWreck = 99;

std::string Text(int id) {
  return LoadTextString(id);
}

std::string WithNumber(int id, long number) {
  return Text(id) + std::to_string(number);
}

std::string Length(int centimetres) {
  if (centimetres == 9999) return Text(13029);
  char text[128] = {};
  FormatLength(text, centimetres);
  return text;
}

// 999999 stands for an undefined weight and gives a text instead of a figure.
std::string Weight(long kilograms) {
  if (kilograms == 999999) return Text(13029);
  char text[128] = {};
  FormatWeight(text, static_cast<int>(kilograms));
  return text;
}

std::string UnitNameText(const UnitRecord* u) {
  char text[256] = {};
  LoadText(text, 1000 + u->nameIndex, 0);
  return text;
}

void AppendDamageLines(const UnitRecord* u, std::vector<std::string>* rows) {
  const bool immobilized = (u->flags2 & FLAGS2_IMMOBILIZED) != 0;
  bool weapons = (u->flags2 & FLAGS2_WEAPONS_DAMAGED) != 0;
  // A negative weapon slot counts as a damaged weapon even when the unit's flag is not set.
  for (int s = 0; s < WEAPON_SLOTS; ++s) weapons |= u->weaponSlots[s] < 0;
  // The comparison needs every bit of the mask to be set; a test for nonzero would accept just
  // some of them.
  const bool blade = (u->flags3 & FLAGS3_ATTACHMENT_CLASS) == FLAGS3_ATTACHMENT_CLASS;
  if (immobilized || weapons || blade) {
    // The damage texts are joined into one row, while suppression gets a row of its own, even for
    // an undamaged unit.
    std::string line;
    if (immobilized) line += Text(6022);
    if (weapons) line += Text(6014);
    if (blade) line += Text(6198);
    rows->push_back(line);
  } else {
    rows->push_back(Text(6021));
  }
  if (u->suppression != 0) rows->push_back(Text(6020));
}

// The links are kept on the passengers, not on the carrier, so the unit lists of forces 1 to 8 are
// all searched for units that point back at this one. Two elements show as "2x" and the name.
void AppendPassengerLines(const UnitRecord* u, std::vector<std::string>* rows) {
  for (int f = 1; f <= 8; ++f) {
    for (const UnitRecord* o = g_forces[f].units; o != nullptr; o = o->next) {
      if (o->carrier == u) rows->push_back(std::to_string(o->elements) + "x" + UnitNameText(o));
      if (o->tower == u) rows->push_back(std::to_string(o->elements) + "x" + UnitNameText(o));
    }
  }
}

}  // namespace

bool UnitInfoRestricted(const UnitRecord* unit) {
  if (unit == nullptr) return true;
  // The test for force 0 comes first, so a unit of no force does not pass as the viewer's own when
  // g_orderingForce is 0 too.
  if (unit->force != 0 && unit->force == g_orderingForce) return false;
  // The umpire and observer exception holds only in a network game; in other modes the ordering
  // force alone decides.
  if ((g_gameMode & MODE_NETWORK) != 0 && (g_umpireSeat != 0 || g_ownPin == PIN_OBSERVER_SEAT))
    return false;
  return true;
}

std::string TerrainNameAt(PackedPoint point) {
  const TerrainCell* cell = CellAtPoint(point);
  if (cell == nullptr) return "";
  const TerrainCell bits = *cell;
  const int moveClass = (bits & CELL_TERRAIN_CLASS_MASK) >> CELL_MOVE_COST_SHIFT;
  // The order of the tests is the order of precedence, since a cell can carry several flags. Woods
  // count only with move class 2, 3 or 4; with another class the cell goes on to the later tests.
  // Town comes before road, and both before the plain classes.
  if ((bits & CELL_WOODS) != 0 && moveClass == 2) return Text(6027);
  if ((bits & CELL_WOODS) != 0 && (moveClass == 3 || moveClass == 4)) return Text(6042);
  if ((bits & CELL_TOWN) != 0) return Text(6028);
  if ((bits & CELL_ROAD) != 0) return Text(6029);
  if (moveClass == 0) return Text(6025);
  if (moveClass == 6) {
    std::string text = Text(6087);
    // Bridges are looked up only for cells of class 6 with no town or road flag, as those have
    // returned already.
    for (const BridgeRecord* b = g_bridges; b != nullptr; b = b->next) {
      if (PointInRect(point, b->rect) != 0) return text + "/" + Text(6058);
    }
    return text;
  }
  return Text(6026);
}

void BuildUnitInfoLines(const UnitRecord* u, int onMap, int restricted,
                        std::vector<std::string>* rows) {
  const UnitTypeRecord* t = UnitTypeOf(u->typeId);
  if (t == nullptr) return;
  // An item skips most blocks and keeps its force, type id, value and year rows, plus the package
  // row where that applies.
  const bool item = (u->classFlags & CLASS_ITEM) != 0;
  const bool package = u->typeId == kPackageType;
  const bool infantry = (u->classFlags & CLASS_INFANTRY) != 0;
  const bool network = (g_gameMode & MODE_NETWORK) != 0;

  if (u->force != 0) {
    char text[256] = {};
    LoadText(text, 8584, 0);
    AppendText(text, ": ");
    AppendForceColourName(text, u->force);
    rows->push_back(text);
  }
  if (!item) {
    if ((u->classFlags & CLASS_GROUND) != 0) {
      const int label = IsAttachmentOrPackage(u->typeId) ? 5694 : infantry ? 13010 : 13011;
      rows->push_back(WithNumber(label, u->elements));
    } else if ((u->classFlags & CLASS_HELICOPTER) != 0) {
      rows->push_back(WithNumber(13019, u->elements));
    } else {
      // A unit that is neither ground nor helicopter is shown as 1, whatever its elements field
      // holds.
      rows->push_back(WithNumber(13019, 1));
    }
  }
  if (onMap && !item) {
    rows->push_back(WithNumber(13004, long(u->unitId)));
    if (network) rows->push_back(Text(15153) + " " + std::to_string(u->pin));
    rows->push_back(Text(13009) + TerrainNameAt(u->position));
    // Ranges are stored squared and turned into metres here. The thermal range is added in
    // brackets only when it differs from the plain one.
    std::string visible = WithNumber(13013, long(SquaredToMeters(u->visibleRange)));
    if (u->thermalVisibleRange != u->visibleRange) {
      visible += " (" + std::to_string(long(SquaredToMeters(u->thermalVisibleRange))) + Text(6063);
    }
    rows->push_back(visible + Text(13014));
    rows->push_back(WithNumber(13012, u->sightElevation));
    if ((u->classFlags & (CLASS_HELICOPTER | CLASS_UAV)) != 0) {
      // Any altitude other than landed or NOE gets the third text.
      const int altitude = u->altitude == ALTITUDE_LANDED ? 6013
                           : u->altitude == ALTITUDE_NOE  ? 6044
                                                          : 6065;
      rows->push_back(Text(13005) + Text(altitude));
    }
    if (!package && !restricted) AppendDamageLines(u, rows);
  }
  if (!package && !item) {
    AppendSightTexts(*t, u->thermalSight, (u->flags4 & FLAGS4_AMPHIBIOUS) != 0, rows);
  }
  const bool blade = (t->typeFlags6 & TYPE6_ATTACHMENT_CLASS) != 0;
  if (onMap && !item) {
    AppendClassTexts(u->classFlags, rows);
    if (u->attachmentTypeId != 0) {
      char text[256] = {};
      AppendUnitTypeName(u->attachmentTypeId, 0, text);
      // The name may come back empty, and then no blank row is added.
      if (text[0] != '\0') rows->push_back(text);
    }
    if (blade) rows->push_back(Text(5765));
  }
  if (!package && !item) rows->push_back(PersonnelText(u->classFlags, u->personnel));
  if (!item && u->capacity != 0) {
    rows->push_back(WithNumber(13006, u->capacity));
    if (onMap && !restricted) rows->push_back(WithNumber(13007, u->load));
  }
  // The carry flags are tested first, so the search through all the forces runs only for a unit
  // that is carrying or towing.
  if (onMap && !restricted && !item &&
      (u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0) {
    AppendPassengerLines(u, rows);
  }
  const bool lifts = (u->classFlags & (CLASS_AIRCRAFT | CLASS_WATERCRAFT)) != 0;
  if (onMap && !package && !item && !infantry) {
    rows->push_back(Text(6018) + Length(t->lengthCm));
    rows->push_back(Text(6031) + Length(t->widthCm));
    rows->push_back(Text(6040) + Weight(t->weightKg));
    const bool aircraftWreck = t->wreckKind == kAircraftWreck;
    // An undefined weight must not be multiplied: 4 x 999999 is 3999996, which Weight would no
    // longer recognise and would show as a real figure.
    if (t->weightKg != 999999 && !aircraftWreck)
      rows->push_back(Text(6041) + Weight(long(u->elements) * t->weightKg));
    // Types 1539 to 1545 get no towing rows, nor do types whose wreckKind is 99.
    const bool ship = u->typeId >= 1539 && u->typeId <= 1545;
    if (!ship && !aircraftWreck) {
      // A heading row, then the capacity of one element, then that of the whole unit.
      rows->push_back(Text(lifts ? 6185 : 6184));
      rows->push_back(Text(6187) + Weight(t->towCapacityKg));
      rows->push_back(Text(6188) + Weight(long(u->elements) * t->towCapacityKg));
    }
  }
  // A unit awaiting deployment shows its sizes as plain centimetres and kilograms, without the
  // conversions used for units in play.
  if (!onMap && !item) {
    AppendClassTexts(u->classFlags, rows);
    if (blade) rows->push_back(Text(5765));
    if (!(infantry && t->lengthCm == 100)) {
      rows->push_back(WithNumber(6002, t->lengthCm) + Text(6007));
      rows->push_back(WithNumber(6003, t->widthCm) + Text(6007));
      rows->push_back(WithNumber(6005, t->weightKg) + Text(6008));
      rows->push_back(Text(lifts ? 6185 : 6184));
    }
    if (!infantry) rows->push_back(WithNumber(6187, t->towCapacityKg) + Text(6008));
  }
  if (package && !restricted) rows->push_back(Text(8547) + ": " + std::to_string(u->itemValue));
  if (t->vintageYear != 0 && t->vintageYear != 9999) rows->push_back(WithNumber(13036, t->vintageYear));
  rows->push_back(WithNumber(5766, u->typeId));
  rows->push_back(Text(5768));
  rows->push_back(WithNumber(6187, t->valuePerElement));
  // Widened to long before multiplying. Four elements worth 25 each give 25 in the row above and
  // 100 here.
  rows->push_back(WithNumber(6188, long(t->valuePerElement) * u->elements));
}
