// The text reports of a force (Situation, Spot, Support, TRP, Logistics): each builder writes
// one line per row, with the record the line speaks of and the line's kind and colour, so the
// report window can act on a line. Row 0 is left for the window's title.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/texts.h"

struct UnitRecord;
struct ArtilleryRecord;
struct AirSortieRecord;

// Line kinds.
constexpr int REPORT_LINE_NONE = 0;
constexpr int REPORT_LINE_UNIT = 1;
constexpr int REPORT_LINE_ARTILLERY = 2;
constexpr int REPORT_LINE_AIR_SORTIE = 3;
constexpr int REPORT_LINE_TRP = 4;

// Line colours (0 is the list's default).
constexpr std::int32_t REPORT_RED = 0x20000ff;
constexpr std::int32_t REPORT_GREEN = 0x2008000;

// Report kinds: the Reports menu item numbers.
constexpr int REPORT_SITUATION = 8;
constexpr int REPORT_SPOT = 9;
constexpr int REPORT_SUPPORT = 10;
constexpr int REPORT_TRP = 11;
constexpr int REPORT_LOGISTICS = 12;

struct ReportLine {
  std::int32_t color = 0;
  int kind = REPORT_LINE_NONE;
  void* record = nullptr;
  std::string text;
};
using ReportLines = std::vector<ReportLine>;

// A report line under construction: the bounded 255-character text of the appenders.
struct ReportText {
  char s[256] = {};
  ReportText& operator<<(const char* more) {
    AppendText(s, more);
    return *this;
  }
  ReportText& operator<<(int number) {
    AppendNumber(s, number);
    return *this;
  }
  ReportText& Id(int id) {
    AppendTextById(s, id, 0);
    return *this;
  }
};

// The builders' node for ordering units before their lines are written.
struct ReportSortNode {
  ReportSortNode* previous = nullptr;
  ReportSortNode* next = nullptr;
  UnitRecord* unit = nullptr;
  std::int16_t pinKey = 0;
  char sortName[64] = {};
};

// Settings kept between openings of the report window (not saved with the game).
extern std::int16_t g_shortReport;     // the logistics report lists short units only
extern std::uint8_t g_reportSortByPin;  // unit lines in PIN order, PIN first (network games)
extern std::uint8_t g_reportPinFilter;  // only this seat's own PIN (network games)
// The symbol size mode in force before the order-of-battle windows switched the map to size 2;
// 0 none. Cleared with g_shortReport by the game reset.
extern std::int16_t g_oobSavedSymbolSize;

// Orders the list by PIN key, equal keys in their list order; null (list untouched) when the
// list is empty or every key is equal. Keys of 999 and above never take part.
ReportSortNode* SortLinesByPin(ReportSortNode* first);
// Links the node before the first one whose name sorts after its own ('*' names first), so that
// equal names keep the order they were added in.
void InsertSortNodeByName(ReportSortNode** first, ReportSortNode** last, ReportSortNode* node);
// The chain in PIN order when the report asks for it (g_reportSortByPin), else as it stands.
ReportSortNode* SortNodesByPinWhenAsked(ReportSortNode* first);
void FreeSortNodes(ReportSortNode* first);

// "ID:" and the unit's unique id.
void AppendUnitId(char* text, const UnitRecord* unit);
// ", PIN n".
void AppendPinSuffix(char* text, int pin);
// AppendUnitPin and ", ".
void AppendUnitPinComma(char* text, const UnitRecord* unit);

// The builders: 0 when written, 1 when memory ran out (Situation and Logistics). Each starts
// the lines afresh; rows 0 and 1 stay empty.
int BuildSituationReport(int force, ReportLines* lines);
int BuildSpotReport(int force, ReportLines* lines);
int BuildSupportReport(int force, ReportLines* lines);
int BuildTrpReport(int force, ReportLines* lines);
// Rows 0, 1 and 3 empty, row 2 the summary. The lines are always started afresh; the flag is
// kept for the callers that rebuild into the window's list.
int BuildLogisticsReport(int force, int clear, ReportLines* lines);

// The unit whose orders window a unit line opens, or null with the text id of the refusal in
// *alert ("Unit is off map.", or another player's unit in a network game).
UnitRecord* ReportLineUnit(UnitRecord* unit, int* alert);
// 8075, "That unit (or the unit that is carrying it) does not belong to you.", for a unit this
// seat may not order: another player's in a network game, unless the seat is the umpire's. Else
// 0. Every line choice that acts on a unit asks it (the orders window's of the unit or its
// carrier, Resupply of the line's own unit).
int NotThisSeatsUnit(const UnitRecord* unit);
// The record when this seat may open it, else null (another player's, in a network game).
ArtilleryRecord* ArtilleryVisibleToViewer(ArtilleryRecord* record);
AirSortieRecord* AirSortieVisibleToViewer(AirSortieRecord* record);
