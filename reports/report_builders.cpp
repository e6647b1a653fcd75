/*
 * Turns the unit, artillery, air sortie and TRP lists into rows of coloured text, most of which
 * carry a pointer to the record they describe. Each builder begins with Start, which clears the
 * rows and puts in two empty ones. The situation and logistics reports first collect their units
 * in a linked list of sort nodes, ordered by name and on request by PIN, and free it when the rows
 * are done. The functions after the builders resolve a row's record to one that the seat commands.
 * The report settings are globals, read while a report is built.
 */
#include "reports/report_builders.h"

#include <cstring>
#include <new>

#include "gamedata/battery_tube.h"
#include "gamedata/game_globals.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_types.h"
#include "gamedata/units.h"
#include "gamedata/utm_text.h"
#include "orders/support_rules.h"
#include "reports/unit_pin_text.h"
#include "reports/unit_type_names.h"
#include "setup/seat.h"
#include "toolbox/geometry.h"
#include "toolbox/texts.h"

// Non-zero limits the logistics report to units with a short weapon slot and to those slots, and
// drops the stars and red from the unit rows, which would then mark each of them.
std::int16_t g_shortReport = 0;
// Non-zero groups the sorted reports by PIN and, in a network game, puts the PIN in front of the
// unit's name instead of after it.
std::uint8_t g_reportSortByPin = 0;
// Non-zero keeps only records whose PIN is g_ownPin. The spot and TRP reports do not look at it.
std::uint8_t g_reportPinFilter = 0;
std::int16_t g_oobSavedSymbolSize = 0;

namespace {

constexpr int kLogisticsPackage = 1491;
// Means no further key in SortLinesByPin, so a PIN has to be below it to be sorted.
constexpr int kNoKey = 999;

using Text = ReportText;

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

// Marker kinds take the type numbers up to LAST_MARKER_KIND and are not reported as units.
bool Listed(const UnitRecord* u) {
  return u->typeId > LAST_MARKER_KIND;
}

bool CarriedOrTowed(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0;
}

// Null counts as not on the map, so callers may pass a transport without testing it.
bool OnMap(const UnitRecord* u) {
  return u != nullptr && (u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION);
}

// The carrier, or else the tower, of a carried or towed unit.
const UnitRecord* Transport(const UnitRecord* u) {
  // A flag whose pointer is null is passed over, so a unit flagged as both can still yield its
  // tower. Null means that there is no transport to go by.
  if ((u->carryState & CARRY_CARRIED) != 0 && u->carrier != nullptr) return u->carrier;
  if ((u->carryState & CARRY_TOWED) != 0 && u->tower != nullptr) return u->tower;
  return nullptr;
}

const UnitTypeRecord* TypeOf(const UnitRecord* u) {
  // Type 1491 gives index 491. Index 0 is refused and an index equal to g_unitTypeCount is
  // accepted, so the table is counted from 1.
  const int index = u->typeId - 1000;
  if (g_unitTypes == nullptr || index < 1 || index > g_unitTypeCount) return nullptr;
  return &g_unitTypes[index];
}

void AppendUtm(Text& t, PackedPoint p) {
  char utm[16] = {};
  FormatUtmText(utm, p.h, p.v);
  t << utm;
}

// The row borrows the record and does not own it, so a row must not be followed after its record
// is freed.
void AddLine(ReportLines* lines, const Text& t, int kind = REPORT_LINE_NONE,
             const void* record = nullptr, std::int32_t color = 0) {
  lines->push_back(ReportLine{color, kind, const_cast<void*>(record), t.s});
}
void AddLine(ReportLines* lines, int textId) {
  Text t;
  t.Id(textId);
  AddLine(lines, t);
}
void AddEmpty(ReportLines* lines) {
  lines->push_back(ReportLine{});
}

// Rows 0 and 1: the title's row and an empty one.
void Start(ReportLines* lines) {
  // BuildLogisticsReport writes its summary to row 2 and so depends on exactly two rows being made
  // here.
  lines->clear();
  AddEmpty(lines);
  AddEmpty(lines);
}

// "[name], type, xN, " (and the supply points of a package), then the unit's id.
void AppendNamePart(Text& t, const UnitRecord* u) {
  t << "[";
  if (u->itemName[0] != '\0') {
    // itemName can fill its array with no terminator, so it goes through a zeroed buffer one byte
    // longer.
    char name[sizeof u->itemName + 1] = {};
    std::memcpy(name, u->itemName, sizeof u->itemName);
    t << name;
  } else {
    t << "_";
  }
  t << "], ";
  AppendUnitTypeName(u->typeId, 0, t.s);
  t << ", x" << int(u->elements) << ", ";
  if (u->typeId == kLogisticsPackage) {
    t << int(u->itemValue) << " ";
    t.Id(8547);
    t << ", ";
  }
  AppendUnitId(t.s, u);
}

// The direction word of the unit's first movement order, when it has one.
void AppendDirection(Text& t, const UnitRecord* u) {
  // Orders are counted from 1. Kinds of 7 and above are passed over, and the first lower kind
  // decides the direction.
  for (int i = 1; i <= u->orderCount && i <= MAX_ORDERS; ++i) {
    const OrderEntry& e = u->orders[i];
    if (e.kind >= 7) continue;
    // The sector is an offset into consecutive texts: sector 2 gives text 6159. PackedPoint takes
    // v before h.
    const int sector = DirectionSector(5, u->position, PackedPoint{e.v, e.h});
    t.Id(6157 + sector);
    return;
  }
}

bool Moving(const UnitRecord* u) {
  return (u->flags2 & FLAGS2_MOVING) != 0;
}

bool OwnPinOnly(int pin) {
  return g_reportPinFilter == 0 || pin == g_ownPin;
}

// The sort name: the unit's own name, else its type name cut to 63 characters.
void SortName(const UnitRecord* u, char out[64]) {
  // The zeroed buffer terminates a name that fills all of itemName.
  char text[256] = {};
  if (u->itemName[0] != '\0') {
    std::memcpy(text, u->itemName, sizeof u->itemName);
  } else {
    AppendUnitTypeName(u->typeId, 0, text);
  }
  std::memcpy(out, text, 63);
  out[63] = '\0';
}

// The listed units of the force in name order (equal names in list order), then in PIN order
// when asked. False when memory ran out (nothing is left allocated).
bool CollectSorted(int force, bool withPassengers, ReportSortNode** out) {
  *out = nullptr;
  ReportSortNode* first = nullptr;
  ReportSortNode* last = nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (!Listed(u)) continue;
    // The situation report leaves passengers out here and lists them under their transport; the
    // logistics report wants them as entries of their own.
    if (!withPassengers && CarriedOrTowed(u)) continue;
    if (!OwnPinOnly(u->pin)) continue;
    ReportSortNode* node = new (std::nothrow) ReportSortNode;
    if (node == nullptr) {
      // Only the nodes are freed; the units belong to their force's list.
      FreeSortNodes(first);
      return false;
    }
    node->unit = u;
    node->pinKey = u->pin;
    SortName(u, node->sortName);
    InsertSortNodeByName(&first, &last, node);
  }
  *out = SortNodesByPinWhenAsked(first);
  return true;
}

// The amount of time from the game clock to the moment: minutes from 60 s on, else seconds.
void AppendAmount(Text& t, int moment, int minutesText, int secondsText) {
  // Whole minutes drop the remainder: 119 s shows 1 in minutes, 59 s shows 59 in seconds.
  const int s = moment - g_gameClock;
  if (s >= 60) {
    t << s / 60;
    t.Id(minutesText);
  } else {
    t << s % 60;
    t.Id(secondsText);
  }
}

// A code above ARTY_ADJUST_OFFSET is a munition plus that offset and colours its rows green; a
// code from 1 up to the offset is the munition itself and colours them red. 0 or less means no
// mission and the default colour.
std::int32_t MissionColour(int code) {
  if (code <= 0) return 0;
  return code <= ARTY_ADJUST_OFFSET ? REPORT_RED : REPORT_GREEN;
}

// Removes the offset, so both kinds of mission compare with the same munition constants.
int MunitionOf(int code) {
  return code > ARTY_ADJUST_OFFSET ? code - ARTY_ADJUST_OFFSET : code;
}

// Lists the artillery records that have no unit. The head, status, target and ammunition rows of
// an entry all point to the same record, so any of them leads back to it.
void SupportOffMap(int force, ReportLines* lines) {
  int number = 0;
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    if (r->unit != nullptr || !OwnPinOnly(r->pin)) continue;
    ++number;
    // An ended mission leaves its code behind: only an active one counts.
    const int code = r->active != 0 ? r->missionCode : 0;
    const bool mission = code > 0;
    const std::int32_t colour = MissionColour(code);
    Text head;
    head << number << ". ";
    head.Id(4000 + r->nameIndex);
    if (NetworkGame()) AppendPinSuffix(head.s, r->pin);
    AddLine(lines, head, REPORT_LINE_ARTILLERY, r, colour);
    Text status;
    status.Id(8503);
    // The order matters: an active mission comes first, then a wait for nextSalvoTime, and the
    // last text is for a record with neither.
    if (mission) {
      status.Id(code > ARTY_ADJUST_OFFSET ? 8504 : 8505);
      const int m = MunitionOf(code);
      status.Id(m == ARTY_SMOKE ? 8507 : m == ARTY_ICM ? 8508 : 8506);
    } else if (r->nextSalvoTime > g_gameClock) {
      status.Id(8509);
      AppendAmount(status, r->nextSalvoTime, 12031, 12032);
    } else {
      status.Id(8510);
    }
    AddLine(lines, status, REPORT_LINE_ARTILLERY, r, colour);
    if (mission) {
      Text target;
      target.Id(6137).Id(6179);
      AppendUtm(target, r->target);
      target.Id(8513);
      AppendAmount(target, r->nextSalvoTime, 12001, 12002);
      target.Id(8514) << int(r->adjustLevel);
      AddLine(lines, target, REPORT_LINE_ARTILLERY, r, colour);
    }
    Text ammo;
    ammo.Id(8515).Id(8516) << int(r->heRounds);
    ammo.Id(8517) << int(r->icmRounds);
    ammo.Id(8518) << int(r->smokeRounds);
    AddLine(lines, ammo, REPORT_LINE_ARTILLERY, r, colour);
    AddEmpty(lines);
  }
  // Records dropped by the PIN filter are not counted, so a force with nothing but such records
  // gets this text too.
  if (number == 0) {
    AddLine(lines, 6138);
    AddEmpty(lines);
  }
}

// Lists the force's units with indirect fire, also those being carried or towed. It walks the unit
// list directly, so entries come in list order and ignore the PIN sort.
void SupportOnMap(int force, ReportLines* lines) {
  AddLine(lines, 6139);
  AddEmpty(lines);
  int number = 0;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if ((u->classFlags & CLASS_INDIRECT_FIRE) == 0 || !OwnPinOnly(u->pin)) continue;
    ++number;
    const ArtilleryRecord* r = u->artilleryRecord;
    // A null record leaves code at 0, and the target rows below read r only when code is above 0.
    const int code = r != nullptr && r->active != 0 ? r->missionCode : 0;
    const std::int32_t colour = MissionColour(code);
    std::int32_t headColour = colour;
    Text head;
    head << number << ". ";
    AppendNamePart(head, u);
    if (NetworkGame()) {
      head << ", ";
      AppendUnitPin(head.s, u);
    }
    // The artillery record can be under another PIN than its unit. The warning turns the head row
    // red, while the other rows keep the mission's colour.
    if (r != nullptr && r->pin != u->pin) {
      head << " ";
      head.Id(9011);
      headColour = REPORT_RED;
    }
    AddLine(lines, head, REPORT_LINE_UNIT, u, headColour);
    Text where;
    where.Id(6140) << " ";
    where.Id(6179);
    const UnitRecord* transport = Transport(u);
    // The unit's own place comes first, then its transport's with a closing remark; a unit with
    // neither gets a text instead of coordinates.
    if (OnMap(u)) {
      AppendUtm(where, u->position);
    } else if (transport != nullptr && OnMap(transport)) {
      AppendUtm(where, transport->position);
      where << " - ";
      where.Id(8598);
    } else {
      where.Id(6141);
    }
    AddLine(lines, where, REPORT_LINE_UNIT, u, colour);
    Text status;
    status.Id(6143);
    if (code > 0) {
      status.Id(code > ARTY_ADJUST_OFFSET ? 6144 : 6145);
      const int m = MunitionOf(code);
      status.Id(m == ARTY_SMOKE ? 6147 : m == ARTY_ICM ? 6148 : 6146);
    } else {
      status.Id(6142);
    }
    AddLine(lines, status, REPORT_LINE_UNIT, u, colour);
    if (code > 0) {
      Text target;
      target.Id(6137).Id(6179);
      AppendUtm(target, r->target);
      target.Id(6149);
      AppendAmount(target, r->nextSalvoTime, 12001, 12002);
      target.Id(6150) << int(r->adjustLevel);
      AddLine(lines, target, REPORT_LINE_UNIT, u, colour);
    }
    // The battery's rounds are its tube's; a tube that counts none shows the mark for unlimited.
    const int slot = TubeOfUnit(*u).slot;
    Text ammo;
    ammo.Id(6151);
    if (slot >= 0) {
      ammo << int(u->ammunition[slot]);
    } else {
      ammo << "?";
    }
    ammo.Id(6152);
    AddLine(lines, ammo, REPORT_LINE_UNIT, u, colour);
    AddEmpty(lines);
  }
  if (number == 0) {
    AddLine(lines, 6138);
    AddEmpty(lines);
  }
}

// A sortie with an arrival time takes two red rows, the time left and the target. One without
// takes a single row that tells its alert state.
void SupportAir(int force, ReportLines* lines) {
  AddLine(lines, 6153);
  AddEmpty(lines);
  int number = 0;
  for (AirSortieRecord* a = g_forces[force].airSorties; a != nullptr; a = a->next) {
    if (!OwnPinOnly(a->pin)) continue;
    ++number;
    // A record without an aircraft type uses up a number but gets no row, so the numbers shown can
    // have gaps.
    if (a->aircraftType == 0) continue;
    Text t;
    t << number << ". ";
    t.Id(1000 + a->aircraftType);
    if (a->arrivalTime != 0) {
      const int s = a->arrivalTime - g_gameClock;
      const int m = s / 60;
      t.Id(12008);
      // Two minutes or more, one minute and less than one each have their own text: 125 s shows 2,
      // 75 s shows 1, and 45 s shows 45 in seconds.
      if (m >= 2) {
        t << m;
        t.Id(12009);
      } else if (m == 1) {
        t << m;
        t.Id(12010);
      } else {
        t << s;
        t.Id(12011);
      }
      if (NetworkGame()) AppendPinSuffix(t.s, a->pin);
      AddLine(lines, t, REPORT_LINE_AIR_SORTIE, a, REPORT_RED);
      Text target;
      target.Id(6137).Id(6179);
      AppendUtm(target, a->target);
      AddLine(lines, target, REPORT_LINE_AIR_SORTIE, a, REPORT_RED);
      continue;
    }
    switch (a->alertState) {
      case AIR_ON_AIR_ALERT:
        t.Id(12004) << int(a->airAlertMinutes);
        t.Id(12005);
        break;
      case AIR_ALERT_DELAYED:
        t.Id(12004) << int(a->groundAlertMinutes);
        t.Id(12005);
        break;
      case AIR_ON_GROUND_ALERT:
        t.Id(12006) << int(a->groundAlertMinutes);
        t.Id(12005);
        break;
      default:
        break;
    }
    if (NetworkGame()) AppendPinSuffix(t.s, a->pin);
    AddLine(lines, t, REPORT_LINE_AIR_SORTIE, a);
  }
  if (number == 0) AddLine(lines, 6138);
}

// The TRP report calls this once for each half of the shared list. Only an offMap of exactly 1
// counts as off the map; any other value puts the record in the other half.
void TrpSection(int force, bool offMap, ReportLines* lines) {
  bool any = false;
  for (TrpRecord* r = g_trps; r != nullptr; r = r->next) {
    if (r->force != force || (r->offMap == 1) != offMap) continue;
    any = true;
    Text t;
    t.Id(6131).Id(6179);
    AppendUtm(t, r->point);
    t.Id(6132) << int(r->accuracy);
    AddLine(lines, t, REPORT_LINE_TRP, r);
  }
  if (!any) AddLine(lines, 6133);
}

// Weapon slots of a unit for the logistics report.
struct SlotFigures {
  int weapon = 0;  // 0: no weapon in the slot
  int rounds = 0;
  float percent = 0.0f;
  bool shortSlot = false;
};

}  // namespace

// Moves the nodes to a new list one key at a time, from the smallest up, which keeps the name
// order within a PIN. Keys 3, 1, 3, 2 take three passes, for 1, 2 and 3. For an empty list or a
// single shared key it returns null and leaves the list as it was, so the caller must go on with
// its own pointer.
ReportSortNode* SortLinesByPin(ReportSortNode* first) {
  if (first == nullptr) return nullptr;
  int smallest = kNoKey, largest = 0;
  for (ReportSortNode* n = first; n != nullptr; n = n->next) {
    if (n->pinKey < smallest) smallest = n->pinKey;
    if (n->pinKey > largest) largest = n->pinKey;
  }
  if (smallest == largest) return nullptr;
  ReportSortNode* head = first;
  ReportSortNode* newFirst = nullptr;
  ReportSortNode* newLast = nullptr;
  int key = smallest;
  while (key < kNoKey) {
    // The pass that moves the current key also finds the next larger one, so no pass is spent on a
    // PIN that nobody has.
    int nextKey = kNoKey;
    for (ReportSortNode* n = head; n != nullptr;) {
      // Read before the move, which clears n->next.
      ReportSortNode* following = n->next;
      if (n->pinKey == key) {
        // head has to follow when the first node leaves, because the next pass starts there and
        // the final clean-up frees what still hangs on it.
        if (n->previous != nullptr) n->previous->next = n->next; else head = n->next;
        if (n->next != nullptr) n->next->previous = n->previous;
        n->previous = newLast;
        n->next = nullptr;
        if (newLast != nullptr) newLast->next = n; else newFirst = n;
        newLast = n;
      } else if (n->pinKey > key && n->pinKey < nextKey) {
        nextKey = n->pinKey;
      }
      n = following;
    }
    key = nextKey;
  }
  // Nodes whose key was never chosen (999 and above) are left out of the result; free them so
  // nothing is lost track of.
  FreeSortNodes(head);
  return newFirst;
}

void AppendUnitId(char* text, const UnitRecord* unit) {
  AppendText(text, "ID:");
  AppendNumber(text, std::int32_t(unit->unitId));
}

void AppendPinSuffix(char* text, int pin) {
  AppendText(text, ", ");
  char word[256] = {};
  // Plain "PIN" is used when the text is missing or empty.
  if (LoadText(word, 15152, 0) == 0 || word[0] == '\0') AppendText(word, "PIN");
  AppendText(text, word);
  AppendText(text, " ");
  AppendNumber(text, pin);
}

void AppendUnitPinComma(char* text, const UnitRecord* unit) {
  AppendUnitPin(text, unit);
  AppendText(text, ", ");
}

// Writes a row for each unit that is not carried or towed, its passengers indented beneath it and
// an empty row after them. A force out of range gives the two starting rows and result 0; result 1
// means that memory for the sort nodes ran out.
int BuildSituationReport(int force, ReportLines* lines) {
  Start(lines);
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  ReportSortNode* first = nullptr;
  if (!CollectSorted(force, false, &first)) return 1;
  const bool network = NetworkGame();
  for (ReportSortNode* n = first; n != nullptr; n = n->next) {
    const UnitRecord* u = n->unit;
    Text t;
    std::int32_t colour = 0;
    // The PIN leads the row when the report is sorted by it and follows the name otherwise, never
    // both.
    if (network && g_reportSortByPin != 0) AppendUnitPinComma(t.s, u);
    AppendNamePart(t, u);
    t << ", ";
    if (network && g_reportSortByPin == 0) AppendUnitPinComma(t.s, u);
    if (!OnMap(u)) {
      t.Id(6091);
    } else {
      t.Id(6179);
      AppendUtm(t, u->position);
      if (Moving(u)) {
        t << ", ";
        t.Id(6156);
        AppendDirection(t, u);
      }
    }
    if (u->suppression != 0) t.Id(6165);
    if ((u->flags2 & FLAGS2_IMMOBILIZED) != 0) {
      t.Id(6166);
      colour = REPORT_RED;
    }
    if ((u->flags2 & FLAGS2_WEAPONS_DAMAGED) != 0) {
      t.Id(6167);
      colour = REPORT_RED;
    }
    if (u->artilleryRecord != nullptr && u->artilleryRecord->pin != u->pin) {
      t << " ";
      t.Id(9011);
      colour = REPORT_RED;
    }
    AddLine(lines, t, REPORT_LINE_UNIT, u, colour);
    // A transport holds no list of its passengers here, so they are found by walking the units of
    // every force for a pointer back to u. They may belong to another force, and the PIN filter is
    // not applied to them. The flags spare this walk for units that transport nothing.
    if ((u->carryState & (CARRY_CARRYING | CARRY_TOWING)) != 0) {
      for (int f = 1; f < FORCE_SLOTS; ++f) {
        for (const UnitRecord* p = g_forces[f].units; p != nullptr; p = p->next) {
          if (p->carrier != u && p->tower != u) continue;
          Text pt;
          std::int32_t pc = 0;
          pt << "     ";
          AppendNamePart(pt, p);
          if (network) {
            pt << ", ";
            AppendUnitPin(pt.s, p);
          }
          if (p->artilleryRecord != nullptr && p->artilleryRecord->pin != p->pin) {
            pt << " ";
            pt.Id(9011);
            pc = REPORT_RED;
          }
          // A passenger under another PIN than its transport gets the same warning as one whose
          // artillery record differs, so a row can show it twice.
          if (p->pin != u->pin) {
            pt << " ";
            pt.Id(9011);
            pc = REPORT_RED;
          }
          // The row points to the transport, not to the passenger it names.
          AddLine(lines, pt, REPORT_LINE_UNIT, u, pc);
        }
      }
    }
    AddEmpty(lines);
  }
  FreeSortNodes(first);
  return 0;
}

// Lists the units of the other forces that have this force's bit in either spotting mask, leaving
// out markers and units that are carried or towed. Neither the name sort nor the PIN filter
// applies.
int BuildSpotReport(int force, ReportLines* lines) {
  Start(lines);
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  const std::uint16_t bit = g_forceBits[force];
  bool any = false;
  for (int f = 1; f < FORCE_SLOTS; ++f) {
    if (f == force) continue;
    for (const UnitRecord* u = g_forces[f].units; u != nullptr; u = u->next) {
      if (!Listed(u) || CarriedOrTowed(u)) continue;
      const bool seenNow = (u->spottedByMask & bit) != 0;
      if (!seenNow && (u->spottedByMask2 & bit) == 0) continue;
      any = true;
      Text t;
      AppendUnitTypeName(u->typeId, 0, t.s);
      t << ", x" << int(u->elements) << ", ";
      AppendForceColourName(t.s, f);
      bool located = false;
      if (u->state == UNIT_OFF_MAP) {
        t << ", ";
        t.Id(6091);
      } else {
        // A unit not seen now is shown where this force last saw it, so its present position is
        // not given away.
        const PackedPoint at = seenNow ? u->position : u->lastSeenAt[force];
        t << ", ";
        t.Id(6179);
        AppendUtm(t, at);
        // A zero coordinate counts as no known place. Such a row carries no unit, and neither does
        // the row of a unit off the map.
        located = at.h != 0 && at.v != 0;
      }
      if (Moving(u)) {
        t << ", ";
        t.Id(6156);
        AppendDirection(t, u);
      }
      if (located) {
        AddLine(lines, t, REPORT_LINE_UNIT, u);
      } else {
        AddLine(lines, t);
      }
    }
  }
  if (!any) AddLine(lines, 6168);
  return 0;
}

// The three sections number their entries separately, each from 1.
int BuildSupportReport(int force, ReportLines* lines) {
  Start(lines);
  AddLine(lines, 6136);
  AddEmpty(lines);
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  SupportOffMap(force, lines);
  SupportOnMap(force, lines);
  SupportAir(force, lines);
  return 0;
}

int BuildTrpReport(int force, ReportLines* lines) {
  Start(lines);
  AddLine(lines, 6130);
  AddEmpty(lines);
  TrpSection(force, true, lines);
  AddEmpty(lines);
  AddLine(lines, 6134);
  AddEmpty(lines);
  TrpSection(force, false, lines);
  return 0;
}

// Lists each unit with the rounds in its weapon slots and their share of a full load, passengers
// included at their transport's position. A slot under 51 percent is short and makes its unit
// short. The summary can be written only after the loop, because one short unit anywhere changes
// it.
int BuildLogisticsReport(int force, int, ReportLines* lines) {
  Start(lines);
  AddEmpty(lines);  // row 2: the summary, written at the end
  AddEmpty(lines);
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  ReportSortNode* first = nullptr;
  if (!CollectSorted(force, true, &first)) return 1;
  const bool network = NetworkGame();
  bool anyShort = false;
  for (ReportSortNode* n = first; n != nullptr; n = n->next) {
    const UnitRecord* u = n->unit;
    const UnitRecord* transport = Transport(u);
    PackedPoint location{};
    bool offMap = false;
    if (OnMap(u)) {
      location = u->position;
    } else if (transport != nullptr) {
      // A passenger whose transport is not on the map is skipped, while a unit with no transport
      // is still listed as off the map.
      if (!OnMap(transport)) continue;
      location = transport->position;
    } else {
      offMap = true;
    }
    SlotFigures slots[WEAPON_SLOTS];
    bool unitShort = false;
    const UnitTypeRecord* type = TypeOf(u);
    for (int s = 0; s < WEAPON_SLOTS; ++s) {
      if (u->weaponSlots[s] == 0) continue;
      SlotFigures& f = slots[s];
      f.weapon = u->weaponSlots[s];
      f.rounds = u->ammunition[s];
      const int basic = type != nullptr ? type->slots[s].roundsPerElement * u->elements : 0;
      // 12 rounds for 4 elements at 6 each are 12 / 24, or 50 percent, which is short; 13 rounds
      // are 54 percent, which is not. No rounds, an unknown type or a load of 0 gives 0 percent,
      // so the division never meets a zero.
      f.percent = (f.rounds == 0 || basic == 0) ? 0.0f
                                                : float(f.rounds) / float(basic) * 100.0f;
      f.shortSlot = f.percent < 51.0f;
      if (f.shortSlot) unitShort = true;
    }
    if (unitShort) anyShort = true;
    // Skipped before any row is written, so the short report has no empty rows left by well
    // supplied units.
    if (g_shortReport != 0 && !unitShort) continue;
    Text t;
    std::int32_t colour = 0;
    if (g_shortReport == 0 && unitShort) t << "*** ";
    if (network && g_reportSortByPin != 0) AppendUnitPinComma(t.s, u);
    AppendNamePart(t, u);
    t << ", ";
    if (network && g_reportSortByPin == 0) AppendUnitPinComma(t.s, u);
    t.Id(6179);
    if (offMap) {
      t.Id(6091);
    } else {
      AppendUtm(t, location);
    }
    if (g_shortReport == 0 && unitShort) {
      t << " **********";
      colour = REPORT_RED;
    }
    AddLine(lines, t, REPORT_LINE_UNIT, u, colour);
    for (const SlotFigures& f : slots) {
      if (f.weapon == 0) continue;
      if (g_shortReport != 0 && !f.shortSlot) continue;
      Text st;
      st << "    ";
      // A damaged weapon's slot holds its id negated.
      const int index = f.weapon < 0 ? -f.weapon : f.weapon;
      // A slot whose id lies outside the weapon table still gets its row, only without a name.
      if (g_weapons != nullptr && index >= 1 && index <= g_weaponCount) {
        st.Id(4000 + g_weapons[index].nameIndex);
      }
      st << ", " << f.rounds;
      st.Id(6180) << int(f.percent) << "%    ";
      if (f.shortSlot) st << "***";
      AddLine(lines, st, REPORT_LINE_UNIT, u, f.shortSlot ? REPORT_RED : 0);
    }
    AddEmpty(lines);
  }
  FreeSortNodes(first);
  Text summary;
  // Row 2 is there by now: Start made rows 0 and 1, and the two empty rows after it are 2 and 3.
  summary.Id(anyShort ? 15121 : 6537);
  (*lines)[2].text = summary.s;
  return 0;
}

// Finds the unit on the map that a row stands for: the unit itself, or the transport of one that
// is off the map. *alert is 8030 when neither is on the map and 8075 when the seat does not
// command the unit found. A null unit gives null with *alert 0, so a caller cannot take alert 0 as
// proof of a unit.
UnitRecord* ReportLineUnit(UnitRecord* unit, int* alert) {
  *alert = 0;
  if (unit == nullptr) return nullptr;
  UnitRecord* result = nullptr;
  if (OnMap(unit)) {
    result = unit;
  } else if (unit->state == UNIT_OFF_MAP) {
    UnitRecord* transport = const_cast<UnitRecord*>(Transport(unit));
    if (transport != nullptr && OnMap(transport)) result = transport;
  }
  if (result == nullptr) {
    *alert = 8030;
    return nullptr;
  }
  *alert = NotThisSeatsUnit(result);
  return *alert == 0 ? result : nullptr;
}

// Null gives 0, the same as a unit the seat commands.
int NotThisSeatsUnit(const UnitRecord* unit) {
  return unit != nullptr && !SeatCommandsPin(unit->pin) ? 8075 : 0;
}

// Hands the record back only to a seat that commands its PIN; null stays null.
ArtilleryRecord* ArtilleryVisibleToViewer(ArtilleryRecord* record) {
  if (record == nullptr || !SeatCommandsPin(record->pin)) return nullptr;
  return record;
}

// Follows the same rule as ArtilleryVisibleToViewer, for sorties.
AirSortieRecord* AirSortieVisibleToViewer(AirSortieRecord* record) {
  if (record == nullptr || !SeatCommandsPin(record->pin)) return nullptr;
  return record;
}

// The search goes past equal names, so a new node lands behind them and they keep the order in
// which they came. node->next must be null on entry, because the branch that appends at the end
// does not set it.
void InsertSortNodeByName(ReportSortNode** first, ReportSortNode** last, ReportSortNode* node) {
  ReportSortNode* at = *first;
  while (at != nullptr && CompareNamesStarFirst(at->sortName, node->sortName) <= 0) at = at->next;
  if (at == nullptr) {
    node->previous = *last;
    if (*last != nullptr) (*last)->next = node; else *first = node;
    *last = node;
  } else {
    node->next = at;
    node->previous = at->previous;
    if (at->previous != nullptr) at->previous->next = node; else *first = node;
    at->previous = node;
  }
}

ReportSortNode* SortNodesByPinWhenAsked(ReportSortNode* first) {
  // Callers must go on with the returned pointer, since sorting can put another node at the head.
  if (g_reportSortByPin == 0) return first;
  ReportSortNode* sorted = SortLinesByPin(first);
  // Null from the sort means that there was nothing to reorder, and the list is still whole under
  // first.
  return sorted != nullptr ? sorted : first;
}

// Takes the head of a list, or null. Nodes before the one given would be missed, and the units
// they point to are not touched.
void FreeSortNodes(ReportSortNode* first) {
  while (first != nullptr) {
    ReportSortNode* next = first->next;
    delete first;
    first = next;
  }
}
