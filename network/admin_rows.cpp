/*
 * Turns the game's live lists (units, off-map artillery, air sorties, network players and network
 * errors) into report rows, and writes PIN changes back to the records behind them. Each builder
 * clears the caller's list first, then appends rows that hold a record's address and its kind
 * rather than a copy. PasteAdminPin later takes that pair to find the PIN to change, so rows must
 * be rebuilt once a record they point to is gone. Pasting and transferring both make their changes
 * through a PinCommand.
 */
#include "network/admin_rows.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "combat/combat_phase.h"
#include "gamedata/combat_presenter.h"
#include "gamedata/game_globals.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/units.h"
#include "gamedata/utm_text.h"
#include "network/net_messages.h"
#include "network/net_players.h"
#include "network/net_state.h"
#include "network/unit_pins.h"
#include "reports/game_clock.h"
#include "reports/unit_pin_text.h"
#include "reports/unit_type_names.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

namespace {

constexpr int kTextNoneAvailable = 6138;
constexpr int kTextPinError = 9011;
constexpr int kTextPin = 15152;

using Text = ReportText;

// The const is cast away because a row's record may later be changed through PasteAdminPin. The
// default kind, REPORT_LINE_NONE, makes a row one that PasteAdminPin ignores.
void Add(ReportLines* lines, const Text& t, const void* record = nullptr, std::int32_t colour = 0,
         int kind = REPORT_LINE_NONE) {
  lines->push_back(ReportLine{colour, kind, const_cast<void*>(record), t.s});
}

void AddEmpty(ReportLines* lines) {
  lines->push_back(ReportLine{});
}

void AddNoneAvailable(ReportLines* lines) {
  Text t;
  t.Id(kTextNoneAvailable);
  Add(lines, t);
}

// This goes by the state flags, while ForEachLoad goes by the carrier and tower links. The two
// must agree: a unit flagged as carried but linked to no holder would appear in no row at all.
bool CarriedOrTowed(const UnitRecord* u) {
  return (u->carryState & (CARRY_CARRIED | CARRY_TOWED)) != 0;
}

bool OnMap(const UnitRecord* u) {
  return u->state == UNIT_ON_MAP || u->state == UNIT_FIXED_POSITION;
}

void AppendUtm(Text& t, PackedPoint p) {
  char utm[16] = {};
  FormatUtmText(utm, p.h, p.v);
  t << utm;
}

// The unit's name, "_" without one (at most 15 characters are kept in the record).
void UnitName(const UnitRecord* u, char out[17]) {
  // The copy below takes the whole field, not a string length, so this zero fill supplies the
  // terminator. CollectUnits also copies all 17 bytes.
  std::memset(out, 0, 17);
  if (u->itemName[0] == '\0') {
    out[0] = '_';
    return;
  }
  std::memcpy(out, u->itemName, sizeof u->itemName);
}

void AppendBracketName(Text& t, const UnitRecord* u) {
  char name[17];
  UnitName(u, name);
  t << "[" << name << "], ";
}

// "<count>x<type>, ID:<id>".
void AppendCountTypeId(Text& t, const UnitRecord* u) {
  t << int(u->elements) << "x";
  AppendUnitTypeName(u->typeId, 0, t.s);
  t << ", ";
  AppendUnitId(t.s, u);
}

// Walks the units of all forces from 1 up, so a load is found even when it belongs to another
// force than its holder. A unit linked to itself is passed over, and one that is both carried and
// towed by the holder is visited once.
template <typename F>
void ForEachLoad(const UnitRecord* holder, F f) {
  for (int force = 1; force < FORCE_SLOTS; ++force)
    for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next)
      if (u != holder && (u->carrier == holder || u->tower == holder)) f(u);
}

bool HoldsLoads(const UnitRecord* u) {
  bool any = false;
  ForEachLoad(u, [&](UnitRecord*) { any = true; });
  return any;
}

// A carried or towed unit's rows: red with the error text when its PIN is not its holder's;
// its own loads follow one step further in (two steps at most).
void AddLoadRows(const UnitRecord* holder, int depth, ReportLines* lines) {
  // The depth limit also ends the recursion if the links should form a loop: depth 1 calls depth
  // 2, which goes no further.
  ForEachLoad(holder, [&](UnitRecord* load) {
    Text t;
    t << (depth == 1 ? "     " : "          ");
    AppendUnitPinComma(t.s, load);
    AppendBracketName(t, load);
    AppendCountTypeId(t, load);
    std::int32_t colour = 0;
    // The comparison is with the direct holder, not the outermost one. With holder 5, load 7 and
    // that load's own load 7, only the first load turns red.
    if (load->pin != holder->pin) {
      t << " ";
      t.Id(kTextPinError);
      colour = REPORT_RED;
    }
    Add(lines, t, load, colour, REPORT_LINE_UNIT);
    if (depth == 1) AddLoadRows(load, 2, lines);
  });
}

// The force's free-standing units in name order ("_" for a unit without a name), equal names in
// list order; false when memory ran out (nothing is left allocated).
bool CollectUnits(int force, ReportSortNode** out) {
  *out = nullptr;
  // The sorted chain belongs to the caller, who must release it with FreeSortNodes.
  ReportSortNode* first = nullptr;
  ReportSortNode* last = nullptr;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // Loads are left out here because AddLoadRows lists them below their holder.
    if (CarriedOrTowed(u)) continue;
    // The nothrow form gives null on failure, so the nodes made so far can be freed and the caller
    // told.
    ReportSortNode* node = new (std::nothrow) ReportSortNode;
    if (node == nullptr) {
      FreeSortNodes(first);
      return false;
    }
    node->unit = u;
    node->pinKey = u->pin;
    char name[17];
    UnitName(u, name);
    std::memcpy(node->sortName, name, sizeof name);
    InsertSortNodeByName(&first, &last, node);
  }
  *out = SortNodesByPinWhenAsked(first);
  return true;
}

// Minutes from a minute on, else seconds, from the game clock to the moment.
void AppendTimeTo(Text& t, int moment, int minutesText, int secondsText) {
  const int s = moment - g_gameClock;
  // Whole minutes only, the rest is dropped: 59 shows as 59 seconds, 60 as 1 minute and 150 as 2
  // minutes.
  if (s >= 60) {
    t << s / 60;
    t.Id(minutesText);
  } else {
    t << s;
    t.Id(secondsText);
  }
}

int AmmunitionText(int code) {
  // A code above ARTY_ADJUST_OFFSET is an ammunition code with the offset added, so
  // ARTY_ADJUST_OFFSET + ARTY_SMOKE gives text 8507 just as plain ARTY_SMOKE does. Codes other
  // than smoke and ICM share 8506.
  const int m = code > ARTY_ADJUST_OFFSET ? code - ARTY_ADJUST_OFFSET : code;
  if (m == ARTY_SMOKE) return 8507;
  if (m == ARTY_ICM) return 8508;
  return 8506;
}

void AppendThreeDigits(Text& t, int pin) {
  char digits[8] = {};
  // The mask keeps the number to three digits at most: 7 becomes "007".
  std::snprintf(digits, sizeof digits, "%03d", pin & 0xff);
  t << digits;
}

void AppendPinWord(Text& t) {
  t.Id(kTextPin);
  t << " ";
}

}  // namespace

int BuildUnitAdminRows(int force, ReportLines* lines) {
  lines->clear();
  if (force < 1 || force >= FORCE_SLOTS) return 0;
  ReportSortNode* first = nullptr;
  // CollectUnits has already freed its nodes, so there is nothing to release on this path.
  if (!CollectUnits(force, &first)) {
    g_combatPresenter->MemoryErrorAlert();
    return 1;
  }
  for (ReportSortNode* n = first; n != nullptr; n = n->next) {
    const UnitRecord* u = n->unit;
    Text t;
    // The key the list is sorted by comes first in the row.
    if (g_reportSortByPin != 0) {
      AppendUnitPinComma(t.s, u);
      AppendBracketName(t, u);
    } else {
      AppendBracketName(t, u);
      AppendUnitPinComma(t.s, u);
    }
    AppendCountTypeId(t, u);
    t << " ";
    if (OnMap(u)) {
      t.Id(6179);
      AppendUtm(t, u->position);
    } else {
      t.Id(6091);
    }
    std::int32_t colour = 0;
    // The unit and its artillery record each keep a PIN. The row turns red when they differ, for
    // example 12 on the unit and 15 on the record.
    if (u->artilleryRecord != nullptr && u->artilleryRecord->pin != u->pin) {
      t << " ";
      t.Id(kTextPinError);
      colour = REPORT_RED;
    }
    Add(lines, t, u, colour, REPORT_LINE_UNIT);
    if (HoldsLoads(u)) AddLoadRows(u, 1, lines);
    AddEmpty(lines);
  }
  // The rows point to the units and not to the sort nodes, so the nodes can go before the rows are
  // shown.
  FreeSortNodes(first);
  if (lines->empty()) AddNoneAvailable(lines);
  return 0;
}

void BuildArtilleryAdminRows(int force, ReportLines* lines) {
  lines->clear();
  if (force < 1 || force >= FORCE_SLOTS) return;
  int number = 0;
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next) {
    // Skipped before the count rises, so the numbers shown run without gaps, unlike those of the
    // air list.
    if (r->unit != nullptr) continue;
    ++number;
    // An ended mission leaves its code behind: only an active one counts.
    const int code = r->active != 0 ? r->missionCode : 0;
    Text head;
    // The weapon's name is text 4000 + the record's name index, as the support report has it.
    head << number << ". ";
    head.Id(4000 + r->nameIndex);
    head << ", ";
    head.Id(kTextPin);
    head << " " << int(r->pin);
    Add(lines, head, r, 0, REPORT_LINE_ARTILLERY);
    Text status;
    status.Id(8503);
    if (code > 0) {
      // Codes up to the offset take text 8505 and those above it 8504; the ammunition text follows
      // either way.
      status.Id(code <= ARTY_ADJUST_OFFSET ? 8505 : 8504);
      status.Id(AmmunitionText(code));
    } else if (r->nextSalvoTime > g_gameClock) {
      status.Id(8509);
      AppendTimeTo(status, r->nextSalvoTime, 12031, 12032);
    } else {
      status.Id(8510);
    }
    Add(lines, status, r, 0, REPORT_LINE_ARTILLERY);
    if (code > 0) {
      Text target;
      target.Id(6137).Id(6179);
      AppendUtm(target, r->target);
      target.Id(8513);
      AppendTimeTo(target, r->nextSalvoTime, 12001, 12002);
      target.Id(8514) << int(r->adjustLevel);
      Add(lines, target, r, 0, REPORT_LINE_ARTILLERY);
    }
    Text ammo;
    ammo.Id(8515).Id(8516) << int(r->heRounds);
    ammo.Id(8517) << int(r->icmRounds);
    ammo.Id(8518) << int(r->smokeRounds);
    Add(lines, ammo, r, 0, REPORT_LINE_ARTILLERY);
    AddEmpty(lines);
  }
  if (lines->empty()) AddNoneAvailable(lines);
}

void BuildAirAdminRows(int force, ReportLines* lines) {
  lines->clear();
  if (force < 1 || force >= FORCE_SLOTS) return;
  int number = 0;
  for (AirSortieRecord* a = g_forces[force].airSorties; a != nullptr; a = a->next) {
    // Counted before the type is tested, so a number is the place in the list: types 3, 0, 5 give
    // rows numbered 1 and 3.
    ++number;
    if (a->aircraftType == 0) continue;
    Text head;
    head << number << ". ";
    head.Id(1000 + a->aircraftType);
    head << ", ";
    head.Id(kTextPin);
    head << " " << int(a->pin);
    Add(lines, head, a, 0, REPORT_LINE_AIR_SORTIE);
    Text status;
    status.Id(8503);
    // An arrival time of 0 means the sortie is not under way; its alert state then decides the
    // status.
    const bool enroute = a->arrivalTime != 0;
    if (enroute) {
      const int s = a->arrivalTime - g_gameClock;
      const int m = s / 60;
      status.Id(12008);
      if (m >= 1) {
        status << m;
        // One minute has its own text: 45 seconds shows as 45 with 12011, 90 as 1 with 12010, 120
        // as 2 with 12009.
        status.Id(m >= 2 ? 12009 : 12010);
      } else {
        status << s;
        status.Id(12011);
      }
    } else if (a->alertState == AIR_ON_AIR_ALERT) {
      status.Id(12004) << int(a->airAlertMinutes);
      status.Id(12005);
    } else if (a->alertState == AIR_ALERT_DELAYED) {
      status.Id(12004) << int(a->groundAlertMinutes);
      status.Id(12005);
    } else if (a->alertState == AIR_ON_GROUND_ALERT) {
      status.Id(12006) << int(a->groundAlertMinutes);
      status.Id(12005);
    }
    Add(lines, status, a, 0, REPORT_LINE_AIR_SORTIE);
    if (enroute) {
      Text target;
      target.Id(6137).Id(6179);
      AppendUtm(target, a->target);
      Add(lines, target, a, 0, REPORT_LINE_AIR_SORTIE);
    }
    AddEmpty(lines);
  }
  if (lines->empty()) AddNoneAvailable(lines);
}

void BuildNetworkStatusRows(ReportLines* lines) {
  lines->clear();
  for (NetPlayer* p = g_netPlayers; p != nullptr; p = p->next) {
    Text t;
    AppendPinWord(t);
    AppendThreeDigits(t, p->pin);
    t << ", " << p->callSign << ", ";
    const int ordersText = p->ordersDone != 0 ? 5556 : 5557;
    if (p->pin == 0) {
      t.Id(5503);
      if (g_umpireMustStartCombat != 0) {
        t << ", ";
        t.Id(ordersText);
      }
    } else if (p->pin == NET_PIN_OBSERVER) {
      t.Id(5547);
    } else if (p->pin <= 200) {
      AppendForceColourName(t.s, p->force);
      t << ", ";
      // Orders are reported only while no remote combat runs; otherwise a running combat, here or
      // remote, shows whether the player is done with it.
      if (g_ordersPhaseRunning != 0 && g_remoteCombatRunning == 0) {
        t.Id(ordersText);
      } else if (g_combatRunning != 0 || g_remoteCombatRunning != 0) {
        t.Id(p->combatDone != 0 ? 5578 : 5579);
      }
    } else {
      t.Id(8555);
    }
    t << " [" << int(p->exchangeSeconds) << ", " << int(p->updateSeconds) << "]";
    std::int32_t colour = 0;
    // The first record is this computer's own: no update ever reaches it (the count of players
    // needing one skips it too), whatever PIN it plays.
    if (p != g_netPlayers && p->pin != 0 && p->settingsSerialSent != g_settingsSerial) {
      t << " - ";
      t.Id(p->pin == NET_PIN_OBSERVER ? 16026 : 16027);
      colour = REPORT_RED;
    }
    // No kind is passed, so a PIN cannot be pasted on a player's row.
    Add(lines, t, p, colour);
  }
  if (lines->empty()) {
    Text t;
    t.Id(6168);
    Add(lines, t);
  }
}

// An empty error list leaves no rows at all, with no text in their place.
void BuildNetworkErrorRows(ReportLines* lines) {
  lines->clear();
  for (const NetErrorEntry* e = g_netErrorList; e != nullptr; e = e->next) {
    Text t;
    AppendPinWord(t);
    AppendThreeDigits(t, e->pin);
    char sign[17] = {};
    // The zeroed buffer ends the call sign, which is copied at its full field size.
    std::memcpy(sign, e->callSign, sizeof e->callSign);
    t << " - " << sign;
    Add(lines, t, e);
  }
}

std::string TimedListFileName(int stemTextId) {
  char name[256] = {};
  AppendTextById(name, stemTextId, 0);
  FormatGameClock(name, 0, 0);
  AppendText(name, ".txt");
  return name;
}

// A unit with PIN 30 that is carried and came from PIN 12 gives 12. Null gives 0.
int CopiedPinOf(const UnitRecord* unit) {
  if (unit == nullptr) return 0;
  return CarriedOrTowed(unit) ? unit->originPin : unit->pin;
}

void TransferPlayerPins(int force, int from, int to) {
  if (force < 1 || force >= FORCE_SLOTS) return;
  PinCommand command;
  for (UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    // Matched by the same rule as CopiedPinOf, so a load moves with its PIN of origin and not with
    // its present one.
    const int current = CarriedOrTowed(u) ? u->originPin : u->pin;
    if (current != from) continue;
    // Ends the unit loop only: units already moved keep the new PIN, and the lists below are still
    // worked through.
    if (PinUsedByOtherForce(1, to, u) != 0) break;
    command.Unit(u, to);
  }
  for (ArtilleryRecord* r = g_forces[force].artillery; r != nullptr; r = r->next)
    if (r->unit == nullptr && r->pin == from) command.Record(&r->pin, to);
  for (AirSortieRecord* a = g_forces[force].airSorties; a != nullptr; a = a->next)
    if (a->pin == from) command.Record(&a->pin, to);
  // TRPs and missiles stand in lists shared by all forces, so the force is tested too; otherwise
  // another force's records with the same PIN would move.
  for (TrpRecord* t = g_trps; t != nullptr; t = t->next)
    if (t->force == force && t->pin == from) command.Record(&t->pin, to);
  for (MissileInFlight* m = g_missilesInFlight; m != nullptr; m = m->next)
    if (m->force == force && m->pin == from) command.Record(&m->pin, to);
}

void PasteAdminPin(int lineKind, void* record, int pin) {
  // Blank rows and the "none available" row carry no record.
  if (record == nullptr) return;
  PinCommand command;
  // The kind decides which type the pointer is cast to, so it must come from the same row as the
  // record.
  if (lineKind == REPORT_LINE_UNIT) {
    auto* u = static_cast<UnitRecord*>(record);
    if (PinUsedByOtherForce(1, pin, u) == 0) command.Unit(u, pin);
  } else if (lineKind == REPORT_LINE_ARTILLERY) {
    command.Record(&static_cast<ArtilleryRecord*>(record)->pin, pin);
  } else if (lineKind == REPORT_LINE_AIR_SORTIE) {
    command.Record(&static_cast<AirSortieRecord*>(record)->pin, pin);
  }
}
