/*
 * Turns the global force records, unit lists and tally list into plain text rows, appended in the
 * order they are shown. Blue's mission is settled before Red's, because Red's result can be the
 * reverse of Blue's. Rows that tell about another force are held back according to the seat, the
 * replay state and the game's preferences.
 */
#include "reports/game_status_lines.h"

#include <cstring>

#include "combat/victory.h"
#include "gamedata/game_globals.h"
#include "gamedata/preferences.h"
#include "gamedata/saved_games.h"
#include "gamedata/situation_header.h"
#include "gamedata/support_records.h"
#include "gamedata/unit_life.h"
#include "gamedata/units.h"
#include "orders/ordering_force.h"
#include "reports/report_formatters.h"
#include "setup/seat.h"
#include "toolbox/texts.h"

namespace {

constexpr const char* kIndent = "    ";

void Add(ReportLines* lines, const char* text) {
  lines->push_back(ReportLine{0, REPORT_LINE_NONE, nullptr, text});
}

std::string Text(int id) {
  return LoadTextString(id);
}

bool NetworkGame() {
  return (g_gameMode & MODE_NETWORK) != 0;
}

bool Observer() {
  return NetworkGame() && g_ownPin == PIN_OBSERVER;
}

// value x 100 / total, truncated once at the end.
int Percent(double value, double total) {
  // Doubles keep the product from overflowing an int. 2 of 3 gives 66, not 67. The total must not
  // be 0; the callers see to that.
  return int(value * 100.0 / total);
}

bool FirstObjectiveSet(int force) {
  return g_forces[force].missionGoals[0].code != 0;
}

// Whether the force's mission counts as accomplished in the final results.
bool MissionAccomplished(int force) {
  const ForceRecord& f = g_forces[force];
  bool met = false;
  // A force with a first objective fails here when CheckForceObjectives returns 0; in the other
  // cases its mission type decides.
  if (FirstObjectiveSet(force) && CheckForceObjectives(force, 1) == 0) {
    met = false;
  } else {
    met = MissionGoalMet(force, f.missionType, 0) != 0;
  }
  // An awarded victory overrides an unmet goal, and nothing here turns a met goal back.
  if (force == FORCE_BLUE && g_blueVictoryAwarded != 0) met = true;
  if (force == FORCE_RED && g_redVictoryAwarded != 0) met = true;
  return met;
}

// Writes one row for a force's mission. A final report picks one of two texts by the result and
// stores it in *result; before that the row lists the letters of the achieved objectives, such as
// "AC" for the first and third. *result stays as the caller set it when the force has no mission
// type or the report is not final.
void MissionLine(int force, int flag, bool final, bool blueResult, ReportLines* lines,
                 bool* result) {
  char t[256] = {};
  AppendText(t, kIndent);
  AppendForceColourName(t, force);
  AppendText(t, " - ");
  const ForceRecord& f = g_forces[force];
  (void)flag;
  if (f.missionType == 0) {
    AppendTextById(t, 6518, 0);
  } else if (final) {
    bool met = MissionAccomplished(force);
    // Red's result mirrors Blue's in such a scenario, but an award to Red still counts.
    if (force == FORCE_RED && (g_scenarioFlags & 0x800) != 0)
      met = !blueResult || g_redVictoryAwarded != 0;
    *result = met;
    AppendTextById(t, met ? 6035 : 6036, 0);
  } else if (FirstObjectiveSet(force)) {
    bool any = false;
    for (int i = 0; i < 5; ++i) {
      if (f.missionGoals[i].code != 0 && f.missionGoals[i].achieved == 1) {
        AppendChar(t, char('A' + i));
        any = true;
      }
    }
    if (any) AppendTextById(t, 6181, 0);
  }
  Add(lines, t);
}

// Mission types and goal codes are compared with the same number, so a match in either is enough.
bool HasObjective(int force, int goal) {
  const ForceRecord& f = g_forces[force];
  if (f.missionType == goal) return true;
  for (const MissionGoal& g : f.missionGoals) {
    if (g.code == goal) return true;
  }
  return false;
}

bool HasTally(int force) {
  for (const UnitTally* t = g_unitTallies; t != nullptr; t = t->next) {
    if (t->force == force) return true;
  }
  return false;
}

// Sums elements, not units: two units with 3 and 4 elements count 7. Units in the list whose force
// field differs are left out.
int PresentCount(int force, int typeId) {
  int count = 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    if (u->typeId == typeId && u->force == force) count += u->elements;
  }
  return count;
}

// A type worth 5 with 3 elements adds 15.
int PresentValue(int force) {
  int value = 0;
  for (const UnitRecord* u = g_forces[force].units; u != nullptr; u = u->next) {
    value += UnitTypeValue(u->typeId) * u->elements;
  }
  return value;
}

// Turns a stored 0 into 1, because ForceTable divides by this through Percent.
int StartValue(int force) {
  return g_forces[force].forceValue == 0 ? 1 : g_forces[force].forceValue;
}

// Writes a row for each of the force's tallies, then its start value, present value and loss
// percentage. Only Blue and Red get the two ratios, and only when the seat may see enemy reports,
// since a ratio gives away the other side's strength.
void ForceTable(int force, ReportLines* lines) {
  char t[256] = {};
  Add(lines, Text(5541).c_str());
  AppendForceColourName(t, force);
  AppendText(t, " ");
  AppendTextById(t, 12003, 0);
  Add(lines, t);
  Add(lines, "");
  Add(lines, Text(6004).c_str());
  Add(lines, "");
  for (const UnitTally* tally = g_unitTallies; tally != nullptr; tally = tally->next) {
    if (tally->force != force) continue;
    char row[256] = {};
    LoadText(row, 1000 + tally->nameIndex, 0);
    if ((tally->typeId == 1401 || tally->typeId == 1417 || tally->typeId == 1432) &&
        ShowsPistolSuffix(force)) {
      AppendText(row, " ");
      AppendTextById(row, 5620, 0);
    }
    PadNumberText(row, -32);
    const int present = PresentCount(force, tally->typeId);
    AppendPaddedNumber(tally->elements, row, 4);
    AppendPaddedNumber(present, row, 7);
    // This column is not stored but worked out: a tally of 10 with 6 present and 1 exited leaves
    // 3.
    AppendPaddedNumber(tally->elements - present - tally->elementsExited, row, 8);
    AppendPaddedNumber(tally->elementsExited, row, 9);
    Add(lines, row);
  }
  Add(lines, "");
  // From here t is used again for each row: strcpy starts it afresh, while the Append calls add to
  // what it holds.
  std::strcpy(t, Text(6539).c_str());
  AppendNumber(t, StartValue(force));
  Add(lines, t);
  std::strcpy(t, Text(6538).c_str());
  AppendNumber(t, PresentValue(force));
  Add(lines, t);
  std::strcpy(t, Text(6540).c_str());
  AppendNumber(t, Percent(g_forces[force].lossValue, StartValue(force)));
  Add(lines, t);
  if ((force == FORCE_BLUE || force == FORCE_RED) && SeesEnemyReports()) {
    const int other = force == FORCE_BLUE ? FORCE_RED : FORCE_BLUE;
    char ratio[256] = {};
    std::strcpy(t, Text(6541).c_str());
    FormatForceRatio(StartValue(force), StartValue(other), ratio);
    AppendText(t, ratio);
    Add(lines, t);
    std::strcpy(t, Text(6562).c_str());
    FormatForceRatio(PresentValue(force), PresentValue(other), ratio);
    AppendText(t, ratio);
    Add(lines, t);
  }
  Add(lines, "");
}

}  // namespace

bool SeesEnemyReports() {
  return g_perGamePrefs.noEnemyOobReports == 0 || g_replayState != 0 || g_umpireSeat != 0 ||
         Observer();
}

// In a network game the seat with PIN 0 and an observer get the suffix for any force, other seats
// just for the ordering force.
bool ShowsPistolSuffix(int force) {
  return force == g_orderingForce || (NetworkGame() && (g_ownPin == 0 || g_ownPin == PIN_OBSERVER));
}

int BuildGameStatusLines(int flag, ReportLines* lines) {
  lines->clear();
  char t[256] = {};
  AppendTextById(t, 19079, 0);
  AppendText(t, " ");
  // Every game has its length: once the minutes played reach it none is left.
  AppendNumber(t, GameMinutesLeft());
  AppendTextById(t, 6016, 0);
  Add(lines, t);
  Add(lines, Text(19078).c_str());
  // A finished game is judged even when the caller's flag does not ask for it.
  const bool final = (flag & STATUS_FINAL_RESULTS) != 0 || g_gameOver != 0;
  bool blueResult = false, redResult = false;
  // blueResult becomes true only in a final report where Blue has a mission and met it. Red's call
  // reads it, so these two lines must keep their order.
  MissionLine(FORCE_BLUE, flag, final, false, lines, &blueResult);
  MissionLine(FORCE_RED, flag, final, blueResult, lines, &redResult);
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
    const ForceRecord& f = g_forces[force];
    // Mission types 0 and 1 get the row even with nothing exited; other types get it once some
    // value has left.
    if (f.missionType == 0 || f.missionType == 1 || f.exitedValue != 0) {
      std::strcpy(t, kIndent);
      AppendTextById(t, force == FORCE_BLUE ? 19080 : 19081, 0);
      AppendText(t, " - ");
      // A force value below 1 shows 0 and avoids a division by zero. 30 exited of 120 shows 25.
      AppendNumber(t, f.forceValue < 1 ? 0 : Percent(f.exitedValue, f.forceValue));
      Add(lines, t);
    }
  }
  for (int force = FORCE_BLUE; force <= FORCE_RED; ++force) {
    if (!HasObjective(force, 10)) continue;
    std::strcpy(t, kIndent);
    AppendTextById(t, force == FORCE_BLUE ? 19085 : 19086, 0);
    AppendText(t, " - ");
    AppendNumber(t, g_forces[force].objectiveMinutes);
    Add(lines, t);
  }
  Add(lines, Text(19082).c_str());
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    const int points = g_forces[force].enemyLossValue;
    // Blue and Red are listed even with 0 points, the forces after them only when they have some.
    if (force > FORCE_RED && points == 0) continue;
    // Any non-zero flag opens these rows for all forces, while the tables further down do not look
    // at the flag.
    const bool shown = flag != 0 || g_replayState != 0 ||
                       g_perGamePrefs.noEnemyOobReports == 0 || force == g_orderingForce ||
                       g_umpireSeat != 0;
    if (!shown) continue;
    std::strcpy(t, kIndent);
    AppendForceColourName(t, force);
    AppendText(t, " ");
    AppendTextById(t, 19083, 0);
    AppendText(t, " - ");
    AppendNumber(t, points);
    Add(lines, t);
  }
  Add(lines, "");
  for (int force = 1; force < FORCE_SLOTS; ++force) {
    // A force after Red needs at least one tally to get a table.
    if (force > FORCE_RED && !HasTally(force)) continue;
    // A seat that may not see enemy reports gets the ordering force's table alone.
    if (!SeesEnemyReports() && force != g_orderingForce) continue;
    ForceTable(force, lines);
  }
  return 0;
}
