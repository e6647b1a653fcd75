// The rows of the umpire's administration windows and of the Network Status and Network Errors
// lists: each builder writes one line per row with the record it speaks of and its colour, so
// the windows only show them and act on a row's record.
#pragma once
#include <string>

#include "reports/report_builders.h"

// Units of the force that are neither carried nor towed, in name order (by PIN with Sort by
// PIN), each with its loads below it; 1 when memory ran out (the rows made so far stay).
int BuildUnitAdminRows(int force, ReportLines* lines);
// Off-map artillery records of the force, numbered from 1.
void BuildArtilleryAdminRows(int force, ReportLines* lines);
// Air sorties of the force that have an aircraft type, numbered by their place in the list.
void BuildAirAdminRows(int force, ReportLines* lines);
// One row per participant; "Nothing to report." without any.
void BuildNetworkStatusRows(ReportLines* lines);
// One row per entry of the network error list.
void BuildNetworkErrorRows(ReportLines* lines);
// "<stem><hhmm>.txt", the suggested name of a saved list.
std::string TimedListFileName(int stemTextId);

// Moves everything of PIN `from` in the force to PIN `to`: units (stopping at the first one
// another force colour refuses, after its alert), off-map artillery, sorties, TRPs and missiles.
// On the host the settings serial steps when anything moved.
void TransferPlayerPins(int force, int from, int to);
// The PIN a unit row copies: a carried or towed unit's PIN of origin, else its PIN.
int CopiedPinOf(const UnitRecord* unit);
// 'V' in an administration window: the PIN goes to the row's record (kind REPORT_LINE_UNIT,
// _ARTILLERY or _AIR_SORTIE); a unit takes it through SetUnitPin unless another force colour
// holds it (alert 5575). On the host the settings serial steps when the PIN changed.
void PasteAdminPin(int lineKind, void* record, int pin);
