// The rules of unit organisation: dividing a unit into parts, whether two units may merge, and
// the merge itself. The commands that pick the units are on the display side.
#pragma once

struct UnitRecord;

// Reason codes of CheckJoin (text 11000 + code where a text is shown).
constexpr int JOIN_ALLOWED = 0;
constexpr int JOIN_OTHER_REFUSED = 1;  // no message
constexpr int JOIN_NOT_ALLOWED = 4;
constexpr int JOIN_TOO_LARGE = 5;
constexpr int JOIN_DAMAGED = 6;
constexpr int JOIN_WITH_ITSELF = 7;
constexpr int JOIN_OTHER_DAMAGED = 8;
constexpr int JOIN_UNLIKE = 9;
constexpr int JOIN_TOO_FAR = 10;
constexpr int JOIN_LANDING_CRAFT = 53;
constexpr int JOIN_NO_UNIT = 999;

// The alert of an organisation refusal: text 11000 + code, refusal sound, map redrawn.
void ShowOrganisationMessage(int code);
// True when this seat may command the unit: not a network game, the umpire seat, or its PIN.
bool MayCommandUnitPin(const UnitRecord* unit);
// Whether the unit may divide or join at all: its divide class is not 0 (the class is its
// type's size class, copied when the unit is made, so TypeHasSeveralElements's answer) and no
// item is installed in it. Split, join, the orders window's buttons and the action menu ask it.
bool MayDivideOrJoin(const UnitRecord* unit);
// The elements of each part a unit is divided into (1, 2, 3 or 5).
int SplitPartSize(const UnitRecord* unit);
// Divides the unit into parts; with show, a refusal is shown. The number of parts made.
int SplitUnit(UnitRecord* unit, int show);
// 0 when the other may join the unit (or, without an other, when the unit may take part in a
// join); else the reason code. With show, the reason's text is shown.
int CheckJoin(int show, UnitRecord* unit, UnitRecord* other);
// Moves the other's elements into the unit, up to 15; 1 when either is missing. An other left
// empty is taken out of play (the caller purges it).
int JoinTwoUnits(UnitRecord* unit, UnitRecord* other);
